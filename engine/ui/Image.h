#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/ImageType.h"

namespace Engine {

class Sprite;

// A sprite (or plain colour without one) over the element's rectangle. Sliced images keep their
// borders (sprite pixels: left, bottom, right, top) at a fixed size and stretch the middle, so one
// small sprite makes buttons of any size; borders shrink evenly when the rectangle is too small.
class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    static void Describe(TypeBuilder<Image>& type);

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    Vector4 border{0.0f};
    // Sprite pixels per interface unit of the borders.
    float pixelsPerUnitMultiplier = 1;
    bool fillCenter = true;

protected:
    void Populate(UiMesh& mesh, const Color& vertexColor, float canvasScale) override;

private:
    void PopulateSliced(UiMesh& mesh, const Color& vertexColor, const Rect& area, const Vector4& uv);
};

}  // namespace Engine
