#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

class Graphic;
class RectTransform;

// The root of a screen-space interface. Its rectangle covers the screen in interface units: the
// reference resolution scaled to the screen by width, height or a blend of both (matchWidthOrHeight
// 0 = width, 1 = height), so layouts keep their proportions in landscape and portrait alike.
class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    static void Describe(TypeBuilder<Canvas>& type);

    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;
    // Canvases draw in ascending order; the last drawn is the topmost for pointer hits.
    int sortingOrder = 0;

    // A drawable element with the combined groups above it, in drawing order.
    struct Element {
        Graphic* graphic;
        GroupState group;
    };

    // The screen's size in pixels.
    [[nodiscard]] static Vector2 ScreenSize();
    // Enabled root canvases (not nested in another) in drawing order.
    [[nodiscard]] static std::vector<Canvas*> Roots();
    // Lays out every root canvas for the current screen size.
    static void LayoutAll();

    [[nodiscard]] float scaleFactor() const;
    void Layout();
    // Active, enabled graphics of this canvas in drawing order (parents before children).
    void CollectElements(std::vector<Element>& out) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] RectTransform* RootRect() const;
    [[nodiscard]] bool IsNested() const;
};

}  // namespace Engine
