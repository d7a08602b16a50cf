#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeInfo.h"

class btCollisionShape;

namespace Engine {

class PhysicsWorld;
struct PhysicsBody;

// What a collider's Bullet shape is built from; a change means a new shape.
struct ColliderShapeKey {
    Vector3 center{0, 0, 0};
    Vector3 extent{0, 0, 0};
    const void* source = nullptr;
    std::uint64_t revision = 0;
};

// Base of the shapes physics queries meet. A collider takes part while it is enabled and its object
// is active in the hierarchy; its transform (scale included) is read again before every query.
class Collider : public Component {
    ENGINE_COMPONENT(Collider)
public:
    static void Describe(TypeBuilder<Collider>& type);
    ~Collider() override;

    // Internal to the physics world.
    [[nodiscard]] virtual ColliderShapeKey ShapeKey() const = 0;
    // The shape in the collider's own frame, already scaled by `scale` (the object's lossy scale);
    // null when there is nothing to collide with (a mesh collider without triangles).
    [[nodiscard]] virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Leave();

    std::shared_ptr<PhysicsWorld> world_;
    PhysicsBody* body_ = nullptr;
};

}  // namespace Engine
