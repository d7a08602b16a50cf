#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

ENGINE_DEFINE_COMPONENT(BoxCollider)

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Name("BoxCollider")
        .Base<Collider>()
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
}

ColliderShapeKey BoxCollider::ShapeKey() const {
    return {center, size, nullptr};
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
    const Vector3 half = 0.5f * glm::abs(size * scale);
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet rounds a box's edges by its margin; without one, a sweep meets an edge where it is.
    // The query sphere's own margin (its radius) keeps the sweep robust.
    box->setMargin(0);
    return box;
}

}  // namespace Engine
