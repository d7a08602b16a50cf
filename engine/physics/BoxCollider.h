#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// An axis-aligned box in the object's frame: `center` and `size` in local units, scaled with the object.
class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    static void Describe(TypeBuilder<BoxCollider>& type);

    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    [[nodiscard]] ColliderShapeKey ShapeKey() const override;
    [[nodiscard]] std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
};

}  // namespace Engine
