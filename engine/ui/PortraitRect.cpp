/*
 * Swaps an object's rectangle between two arrangements as the canvas orientation changes. Arrange
 * keeps the replaced values in landscape_, whose presence also records which arrangement is
 * applied.
 */
#include "engine/ui/PortraitRect.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ENGINE_DEFINE_COMPONENT(PortraitRect)

void PortraitRect::Describe(TypeBuilder<PortraitRect>& type) {
    type.Name("PortraitRect")
        .Base<LayoutController>()
        .Field("anchorMin", &PortraitRect::anchorMin)
        .Field("anchorMax", &PortraitRect::anchorMax)
        .Field("pivot", &PortraitRect::pivot)
        .Field("anchoredPosition", &PortraitRect::anchoredPosition)
        .Field("sizeDelta", &PortraitRect::sizeDelta);
}

void PortraitRect::Arrange(RectTransform& rect, const Canvas& canvas) {
    const bool portrait = canvas.Orientation() == ScreenOrientation::Portrait;
    // Skips when the state already matches: portrait with values saved, or not portrait with none.
    // Otherwise a second portrait pass would save the portrait values over the landscape ones.
    if (portrait == landscape_.has_value()) return;
    if (portrait) {
        landscape_ = Read(rect);
        Write(rect, {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta});
    } else {
        Write(rect, *landscape_);
        // Emptying it marks landscape as applied, so the next turn to portrait saves the rectangle
        // afresh.
        landscape_.reset();
    }
}

PortraitRect::Values PortraitRect::Read(const RectTransform& rect) {
    return {rect.anchorMin(), rect.anchorMax(), rect.pivot(), rect.anchoredPosition(), rect.sizeDelta()};
}

void PortraitRect::Write(RectTransform& rect, const Values& values) {
    rect.anchorMin(values.anchorMin);
    rect.anchorMax(values.anchorMax);
    rect.pivot(values.pivot);
    rect.sizeDelta(values.sizeDelta);
    rect.anchoredPosition(values.anchoredPosition);
}

}  // namespace Engine
