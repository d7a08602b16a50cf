/*
 * Does the box arithmetic for a centre and half-size representation.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace Engine {

void Bounds::SetMinMax(const Vector3& lo, const Vector3& hi) {
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

// A default box is a point at the origin, so growing one keeps the origin inside.
void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(glm::min(min(), point), glm::max(max(), point));
}

// Points on a face count as inside.
bool Bounds::Contains(const Vector3& point) const {
    const Vector3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    Bounds out;
    out.center = Vector3(matrix * Vector4(center, 1.0f));
    for (int row = 0; row < 3; ++row) {
        // Matrices are indexed by column, then row. Absolute values add up the furthest reach: 45
        // degrees about Z turns extents (1, 1, 1) into x = 0.707 + 0.707 = 1.414.
        out.extents[row] = std::abs(matrix[0][row]) * extents.x + std::abs(matrix[1][row]) * extents.y +
                           std::abs(matrix[2][row]) * extents.z;
    }
    return out;
}

}  // namespace Engine
