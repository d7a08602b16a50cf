#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/Math.h"

namespace Engine {

class Collider;
struct RaycastHit;
struct PhysicsBody;

// The Bullet collision world (queries only, no dynamics) of one runtime. Colliders hold it alive;
// it goes away with the last of them.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the current runtime, made on first use.
    [[nodiscard]] static std::shared_ptr<PhysicsWorld> OfCurrentRuntime();
    // The world of the current runtime if any collider made one.
    [[nodiscard]] static PhysicsWorld* FindForCurrentRuntime();

    [[nodiscard]] PhysicsBody* Add(Collider& collider);
    void Remove(PhysicsBody* body);
    [[nodiscard]] std::size_t BodyCount() const;

    // Brings every moved or reshaped collider up to date; only those are touched.
    void SyncTransforms();
    [[nodiscard]] bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                  float maxDistance, RaycastHit& hit, int layerMask);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
