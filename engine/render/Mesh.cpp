/*
 * Derives bounds and normals from the vertex and index arrays, and empties or duplicates a mesh.
 * The calculations use the arrays as they stand, so call them after editing. RecalculateNormals
 * and Clear also mark the mesh changed; RecalculateBounds does not.
 */
#include "engine/render/Mesh.h"

namespace Engine {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds{};
        return;
    }
    Vector3 lo = vertices.front();
    Vector3 hi = vertices.front();
    for (const Vector3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0.0f));
    // The i + 2 test ignores an incomplete triangle at the end. Each index must be below the
    // vertex count.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Clockwise front faces in the left-handed frame.
        const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product is left unnormalised, so larger triangles weigh more in a shared
        // vertex's normal.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        const float length = glm::length(n);
        // Vertices with no triangle, or whose normals cancel out, get an up vector instead of a
        // division by zero.
        n = length > 0.0f ? n / length : Vector3(0, 1, 0);
    }
    MarkChanged();
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    bounds_ = Bounds{};
    MarkChanged();
}

std::shared_ptr<Mesh> Mesh::Clone() const {
    auto copy = std::make_shared<Mesh>();
    copy->name = name;
    copy->path = {};
    copy->vertices = vertices;
    copy->normals = normals;
    copy->uv = uv;
    copy->colors = colors;
    copy->triangles = triangles;
    copy->bounds_ = bounds_;
    return copy;
}

}  // namespace Engine
