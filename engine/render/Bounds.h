#pragma once

#include "engine/core/Math.h"

namespace Engine {

// An axis-aligned box by centre and half-size (extents), in the space of whoever holds it.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    [[nodiscard]] Vector3 size() const { return extents * 2.0f; }
    [[nodiscard]] Vector3 min() const { return center - extents; }
    [[nodiscard]] Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& lo, const Vector3& hi);
    void Encapsulate(const Vector3& point);
    void Expand(const Vector3& amount) { extents += amount * 0.5f; }
    [[nodiscard]] bool Contains(const Vector3& point) const;
    // The box that holds this one after `matrix` (rotation and scale widen it).
    [[nodiscard]] Bounds Transformed(const Matrix4& matrix) const;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace Engine
