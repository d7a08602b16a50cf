/*
 * Stretches the object over its parent, then shrinks and shifts it by the screen's insets,
 * converted from pixels to interface units.
 */
#include "engine/ui/SafeArea.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ENGINE_DEFINE_COMPONENT(SafeArea)

void SafeArea::Describe(TypeBuilder<SafeArea>& type) {
    type.Name("SafeArea").Base<LayoutController>();
}

void SafeArea::Arrange(RectTransform& rect, const Canvas& canvas) {
    const Screen::Insets insets = Screen::safeInsets();
    const float unitsPerPixel = 1.0f / canvas.scaleFactor();
    rect.anchorMin({0, 0});
    rect.anchorMax({1, 1});
    rect.pivot({0.5f, 0.5f});
    // With left 100, bottom 40 and scale 2, the size shrinks by (50, 20) and the centre moves by
    // (25, 10).
    rect.sizeDelta(Vector2(-(insets.left + insets.right), -(insets.top + insets.bottom)) * unitsPerPixel);
    rect.anchoredPosition(Vector2(insets.left - insets.right, insets.bottom - insets.top) * 0.5f *
                          unitsPerPixel);
}

}  // namespace Engine
