/*
 * Reads six clipping planes out of a combined matrix and rejects a box once it lies fully behind
 * one of them.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace Engine {

Frustum::Frustum(const Matrix4& m) {
    // Matrices index as column then row, so each row is gathered across the columns.
    const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Clip space runs -w..w on every axis (GL convention).
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Vector4& p : planes_) {
        const Vector3 n(p);
        const float distance = glm::dot(n, box.center) + p.w;
        // The box's reach along the normal. An unnormalised plane scales both terms alike, leaving
        // the sign right.
        const float radius =
            std::abs(n.x) * box.extents.x + std::abs(n.y) * box.extents.y + std::abs(n.z) * box.extents.z;
        if (distance + radius < 0.0f) return false;
    }
    return true;
}

}  // namespace Engine
