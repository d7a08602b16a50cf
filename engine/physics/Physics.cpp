/*
 * Forwards static calls to the current runtime's PhysicsWorld. With no such world, a sphere cast
 * returns false before touching the hit, and a sync does nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace Engine {

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                         RaycastHit& hit, int layerMask) {
    PhysicsWorld* world = PhysicsWorld::FindForCurrentRuntime();
    return world != nullptr && world->SphereCast(origin, radius, direction, maxDistance, hit, layerMask);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::FindForCurrentRuntime()) world->SyncTransforms();
}

}  // namespace Engine
