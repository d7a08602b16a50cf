/*
 * Describes a sphere collider for scene files and builds its Bullet shape.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

ENGINE_DEFINE_COMPONENT(SphereCollider)

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.Name("SphereCollider")
        .Base<Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
}

// The radius travels in the first component of the extent, so editing it triggers a rebuild. Scale
// is tracked apart from the key.
ColliderShapeKey SphereCollider::ShapeKey() const {
    return {center, Vector3(radius, 0, 0), nullptr};
}

// Radius 0.5 under scale (1, -3, 2) gives 1.5.
std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const {
    const Vector3 magnitude = glm::abs(scale);
    const float largest = std::max({magnitude.x, magnitude.y, magnitude.z});
    return std::make_unique<btSphereShape>(std::abs(radius) * largest);
}

}  // namespace Engine
