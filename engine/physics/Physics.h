#pragma once

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

// Collision queries against the colliders of the current runtime.
class Physics {
public:
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 1 << LayerMask::ignoreRaycastLayer;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

    // Sweeps a sphere of `radius` from `origin` along `direction` (any length) for `maxDistance` (may be
    // infinite) and fills `hit` with the first collider on a layer of `layerMask` that it meets. A collider
    // that already overlaps the sphere at `origin` is met at distance 0, with the normal pushing the sphere
    // out. Radius 0 sweeps a point. Colliders' transforms are synced first. Returns false, leaving `hit`
    // untouched, when nothing is within reach. A negative radius or distance, a NaN distance, or a
    // non-finite origin, direction or radius is logged (once per world) and meets nothing.
    [[nodiscard]] static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                         float maxDistance, RaycastHit& hit,
                                         int layerMask = DefaultRaycastLayers);

    // Brings the colliders up to date with their transforms without a query.
    static void SyncTransforms();
};

}  // namespace Engine
