#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaleMode.h"
#include "engine/ui/ScreenOrientation.h"

namespace Engine {

class Graphic;
class RectTransform;

// The root of a screen-space interface. Its rectangle covers the screen in interface units: the
// reference resolution scaled to the screen by width, height or a blend of both (matchWidthOrHeight
// 0 = width, 1 = height), or fitted whole with its long side along the screen's, so an upright phone
// lays out on a portrait reference. Before each element is laid out, its layout controllers
// (portrait rectangles, grids, the safe area) set rectangles for the screen as it is held.
class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    static void Describe(TypeBuilder<Canvas>& type);

    Vector2 referenceResolution{1920, 1080};
    CanvasScaleMode scaleMode = CanvasScaleMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    // Canvases draw in ascending order; the last drawn is the topmost for pointer hits.
    int sortingOrder = 0;
    // A dialog's canvas: while it is the topmost such, the keys and the gamepad move and use the
    // focus only among its own controls, as its backdrop keeps the pointer from those under it.
    bool modal = false;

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
    // Portrait when the screen is taller than wide.
    [[nodiscard]] static ScreenOrientation Orientation();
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
