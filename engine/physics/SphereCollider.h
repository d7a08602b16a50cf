#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A sphere in the object's frame. Under a non-uniform scale it stays round, with the largest axis's scale.
class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    static void Describe(TypeBuilder<SphereCollider>& type);

    Vector3 center{0, 0, 0};
    float radius = 0.5f;

    [[nodiscard]] ColliderShapeKey ShapeKey() const override;
    [[nodiscard]] std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
};

}  // namespace Engine
