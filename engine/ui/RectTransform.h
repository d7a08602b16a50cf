#pragma once

#include <array>

#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace Engine {

// The transform of an interface element: a rectangle placed by anchors in its parent's rectangle.
// anchoredPosition is the pivot's offset from the anchor reference point, in interface units;
// sizeDelta is the size beyond the anchors' span. Scale and Euler angles are Transform's own.
class RectTransform : public Transform {
    ENGINE_COMPONENT(RectTransform)
public:
    static void Describe(TypeBuilder<RectTransform>& type);

    [[nodiscard]] Vector2 anchorMin() const { return anchorMin_; }
    void anchorMin(const Vector2& value);
    [[nodiscard]] Vector2 anchorMax() const { return anchorMax_; }
    void anchorMax(const Vector2& value);
    [[nodiscard]] Vector2 pivot() const { return pivot_; }
    void pivot(const Vector2& value);
    [[nodiscard]] Vector2 anchoredPosition() const;
    void anchoredPosition(const Vector2& value);
    [[nodiscard]] Vector2 sizeDelta() const { return sizeDelta_; }
    void sizeDelta(const Vector2& value);

    // The rectangle in local space (the pivot at the origin), from the parent's current rectangle.
    [[nodiscard]] Rect rect() const;
    // The parent's rectangle, or an empty one at a root.
    [[nodiscard]] Rect ParentRect() const;
    // Writes the local position the anchors imply; a local position set directly since the last
    // layout is first folded into anchoredPosition, so both ways of moving an element work.
    void ApplyLayout();
    // Corners of the rectangle in world space (screen pixels under a canvas): lower-left, upper-left,
    // upper-right, lower-right.
    [[nodiscard]] std::array<Vector3, 4> GetWorldCorners() const;

private:
    [[nodiscard]] const RectTransform* ParentRectTransform() const;
    [[nodiscard]] Vector2 LayoutPosition() const;
    void FoldDirectMove();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
    Vector2 appliedPosition_{0, 0};
    bool layoutApplied_ = false;
};

}  // namespace Engine
