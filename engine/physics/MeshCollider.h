#pragma once

#include <memory>

#include "engine/physics/Collider.h"

namespace Engine {

class Mesh;

// The triangles of a mesh asset, scaled with the object. Colliders sharing a mesh share its
// acceleration tree; editing the mesh (and marking it changed) rebuilds it at the next query.
class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider)
public:
    static void Describe(TypeBuilder<MeshCollider>& type);

    std::shared_ptr<Mesh> sharedMesh;

    [[nodiscard]] ColliderShapeKey ShapeKey() const override;
    [[nodiscard]] std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
};

}  // namespace Engine
