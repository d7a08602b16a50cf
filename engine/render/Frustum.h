#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace Engine {

// The six planes of a view-projection, for culling world-space boxes.
class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection);
    // False only when the box lies wholly outside one plane.
    [[nodiscard]] bool Intersects(const Bounds& box) const;

private:
    std::array<Vector4, 6> planes_;
};

}  // namespace Engine
