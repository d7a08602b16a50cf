/*
 * Builds Bullet shapes from meshes, sharing the costly part between colliders. CreateShape asks
 * SharedTriangles for an unscaled snapshot with its search tree, built only when the cache has
 * none for this mesh and version, and wraps it in a light shape that adds the object's scale. The
 * cache holds weak pointers and the wrappers strong ones, so a snapshot is freed with the last
 * shape using it.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/scene/AssetCodec.h"

namespace Engine {

namespace {

// A snapshot of a mesh's triangles with their Bullet tree; shared by every collider of that mesh version.
struct MeshTriangles {
    // Weak, so a snapshot does not keep its mesh alive.
    std::weak_ptr<const Mesh> source;
    std::uint64_t revision = 0;
    // Bullet keeps raw pointers into these two vectors, so they must not be resized or changed
    // once the tree is built.
    std::vector<btScalar> positions;
    std::vector<int> indices;
    // The tree points to the vertex array, so it is declared after it and destroyed before it.
    std::unique_ptr<btTriangleIndexVertexArray> vertexArray;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
};

// Holds the shared triangles alive for as long as a collider's scaled view of them exists.
class ScaledMeshShape : public btScaledBvhTriangleMeshShape {
public:
    // The base is initialized before the member, so the tree is read from the pointer before it is
    // moved away.
    ScaledMeshShape(std::shared_ptr<const MeshTriangles> triangles, const Vector3& scale)
        : btScaledBvhTriangleMeshShape(triangles->tree.get(), btVector3(scale.x, scale.y, scale.z)),
          triangles_(std::move(triangles)) {}

private:
    std::shared_ptr<const MeshTriangles> triangles_;
};

std::string MeshName(const Mesh& mesh) {
    return mesh.name.empty() ? std::string("(unnamed)") : mesh.name;
}

// Null when the mesh has no usable triangles; a broken index list is logged with the mesh and the object.
std::shared_ptr<MeshTriangles> BuildTriangles(const std::shared_ptr<Mesh>& mesh, const std::string& owner) {
    const auto& triangles = mesh->triangles;
    // An empty mesh is not an error and gives no shape without a log entry.
    if (triangles.empty()) return nullptr;
    if (triangles.size() % 3 != 0) {
        Log::Error("physics: mesh '" + MeshName(*mesh) + "' of the mesh collider on '" + owner + "' has " +
                   std::to_string(triangles.size()) +
                   " triangle indices, not a multiple of 3; it collides with nothing");
        return nullptr;
    }
    // Bullet does not check indices, so one past the last vertex would make it read outside the
    // positions.
    for (std::uint32_t index : triangles) {
        if (index >= mesh->vertices.size()) {
            Log::Error("physics: mesh '" + MeshName(*mesh) + "' of the mesh collider on '" + owner +
                       "' refers to vertex " + std::to_string(index) + " of " +
                       std::to_string(mesh->vertices.size()) + "; it collides with nothing");
            return nullptr;
        }
    }

    auto built = std::make_shared<MeshTriangles>();
    built->source = mesh;
    built->revision = mesh->version();
    built->positions.reserve(mesh->vertices.size() * 3);
    for (const Vector3& v : mesh->vertices) built->positions.insert(built->positions.end(), {v.x, v.y, v.z});
    // Copied to int to match PHY_INTEGER below.
    built->indices.assign(triangles.begin(), triangles.end());

    btIndexedMesh part;
    // 36 indices make 12 triangles; both strides are given in bytes, three values per triangle or
    // vertex.
    part.m_numTriangles = static_cast<int>(built->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(built->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(built->positions.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    built->vertexArray = std::make_unique<btTriangleIndexVertexArray>();
    built->vertexArray->addIndexedMesh(part, PHY_INTEGER);
    built->tree = std::make_unique<btBvhTriangleMeshShape>(built->vertexArray.get(), true);
    return built;
}

std::shared_ptr<MeshTriangles> SharedTriangles(const std::shared_ptr<Mesh>& mesh, const std::string& owner) {
    static std::unordered_map<const Mesh*, std::weak_ptr<MeshTriangles>> cache;
    // Drops entries whose snapshot is gone, so the cache does not grow with meshes no longer in
    // use.
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    if (auto found = cache.find(mesh.get()); found != cache.end()) {
        // The address alone could be a newer mesh's; the snapshot's own source decides.
        auto triangles = found->second.lock();
        const Mesh& current = *mesh;
        // A raised version means the copied vertices are out of date, so a new snapshot is built;
        // shapes still holding the old one keep it alive.
        if (triangles && triangles->revision == current.version() &&
            triangles->source.lock().get() == &current) {
            return triangles;
        }
    }
    auto built = BuildTriangles(mesh, owner);
    // Failures are not cached, so a broken mesh is checked and logged again at the next attempt.
    if (built) cache[mesh.get()] = built;
    return built;
}

}  // namespace

ENGINE_DEFINE_COMPONENT(MeshCollider)

void MeshCollider::Describe(TypeBuilder<MeshCollider>& type) {
    type.Name("MeshCollider").Base<Collider>().Field("sharedMesh", &MeshCollider::sharedMesh);
}

// The mesh's address and version stand for its geometry, so swapping the mesh or changing its
// version changes the key; center and extent stay zero.
ColliderShapeKey MeshCollider::ShapeKey() const {
    return {Vector3(0), Vector3(0), sharedMesh.get(), sharedMesh ? sharedMesh->version() : 0};
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) const {
    // Bullet's scaled mesh divides by the scale; a mesh flattened to nothing has nothing to meet.
    if (!sharedMesh || scale.x == 0 || scale.y == 0 || scale.z == 0) return nullptr;
    // The object's path serves only to name the collider in error messages.
    auto triangles = SharedTriangles(sharedMesh, gameObject()->Path());
    if (!triangles) return nullptr;
    return std::make_unique<ScaledMeshShape>(std::move(triangles), scale);
}

}  // namespace Engine
