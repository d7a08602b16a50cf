#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Rect.h"

namespace Engine {

class RectTransform;
class Texture2D;
class UiMesh;

// Base of everything the interface draws. Its rectangle is its RectTransform's, projected to the
// screen with the element's full transform, so a panel turned about X draws (and hits) as its
// projection and one turned edge-on covers nothing.
class Graphic : public Component {
    ENGINE_COMPONENT(Graphic)
public:
    static void Describe(TypeBuilder<Graphic>& type);

    Color color = Color::White();
    bool raycastTarget = true;

    [[nodiscard]] RectTransform* rectTransform() const;
    // The colour a selectable multiplies in for its state (hover, pressed, disabled).
    [[nodiscard]] const Color& tint() const { return tint_; }
    void tint(const Color& value) { tint_ = value; }

    // Appends this element's quads; `groupAlpha` is the alpha of the groups above it.
    void Draw(UiMesh& mesh, float groupAlpha, float canvasScale);
    // Whether a screen point (pixels, origin bottom-left) falls inside the projected rectangle.
    [[nodiscard]] bool Contains(const Vector2& screenPoint) const;

protected:
    // `vertexColor` is color × tint × group alpha.
    virtual void Populate(UiMesh& mesh, const Color& vertexColor, float canvasScale) = 0;
    // A quad over `local` (rect-transform space) with texture coordinates `uv`.
    void AddLocalQuad(UiMesh& mesh, const Rect& local, const Rect& uv, const Color& vertexColor,
                      const std::shared_ptr<Texture2D>& texture) const;

private:
    Color tint_ = Color::White();
};

}  // namespace Engine
