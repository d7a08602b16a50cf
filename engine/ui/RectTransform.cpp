/*
 * Turns anchors, pivot, size and offset into the local position of the base Transform. Setters
 * store their value and run ApplyLayout, which remembers the position it wrote; any later
 * difference from it counts as a direct move and is added to the anchored offset. Sizes are not
 * cached: rect() walks up the parents on each call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

ENGINE_DEFINE_COMPONENT(RectTransform)

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    type.Name("RectTransform")
        .Base<Transform>()
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::anchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::anchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::pivot)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::sizeDelta)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::anchoredPosition);
}

void RectTransform::anchorMin(const Vector2& value) {
    FoldDirectMove();
    anchorMin_ = value;
    ApplyLayout();
}

void RectTransform::anchorMax(const Vector2& value) {
    FoldDirectMove();
    anchorMax_ = value;
    ApplyLayout();
}

void RectTransform::pivot(const Vector2& value) {
    FoldDirectMove();
    pivot_ = value;
    ApplyLayout();
}

// Adds whatever the element moved since the last layout: offset 4, applied x 10 and current x 15
// give 9.
Vector2 RectTransform::anchoredPosition() const {
    if (!layoutApplied_) return anchoredPosition_;
    const Vector3 local = localPosition();
    return anchoredPosition_ + Vector2(local.x, local.y) - appliedPosition_;
}

void RectTransform::anchoredPosition(const Vector2& value) {
    anchoredPosition_ = value;
    // Otherwise ApplyLayout would add the earlier move on top of the new value.
    layoutApplied_ = false;  // the new value replaces any direct move
    ApplyLayout();
}

void RectTransform::sizeDelta(const Vector2& value) {
    FoldDirectMove();
    sizeDelta_ = value;
    ApplyLayout();
}

const RectTransform* RectTransform::ParentRectTransform() const {
    return dynamic_cast<const RectTransform*>(parent());
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parentRect = ParentRectTransform();
    return parentRect != nullptr ? parentRect->rect() : Rect{};
}

// For a 200x100 parent, anchors (0,0) to (1,1) and sizeDelta (-20,-10) give 180x90; a centred
// pivot puts the corner at (-90,-45).
Rect RectTransform::rect() const {
    const Vector2 parentSize = ParentRect().size();
    const Vector2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::LayoutPosition() const {
    const Rect parentRect = ParentRect();
    // The pivot also picks the point between the anchors that the offset is measured from.
    const Vector2 reference = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parentRect.min() + parentRect.size() * reference + anchoredPosition_;
}

// Clearing the flag makes a second fold harmless, as when a setter folds and ApplyLayout folds
// again.
void RectTransform::FoldDirectMove() {
    anchoredPosition_ = anchoredPosition();
    layoutApplied_ = false;
}

void RectTransform::ApplyLayout() {
    FoldDirectMove();
    const Vector2 position = LayoutPosition();
    const Vector3 local = localPosition();
    // Writes only on a real change and keeps z, which the layout does not control.
    if (local.x != position.x || local.y != position.y) localPosition(Vector3(position, local.z));
    appliedPosition_ = position;
    layoutApplied_ = true;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Matrix4& m = localToWorldMatrix();
    auto corner = [&m](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
    return {corner(r.x, r.y), corner(r.x, r.y + r.height), corner(r.x + r.width, r.y + r.height),
            corner(r.x + r.width, r.y)};
}

}  // namespace Engine
