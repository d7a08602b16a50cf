#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/Mesh.h"

namespace Testing {

// What every generated mesh must be, whichever library makes it: indices in range, unit normals,
// and each triangle winding so its face normal agrees with the vertex normals (front faces
// clockwise to the viewer).
inline void ExpectWellFormedMesh(const Engine::Mesh& mesh, const std::string& name) {
    ASSERT_FALSE(mesh.triangles.empty()) << name;
    ASSERT_EQ(mesh.triangles.size() % 3, 0u) << name;
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size()) << name;
    ASSERT_EQ(mesh.uv.size(), mesh.vertices.size()) << name;
    ASSERT_EQ(mesh.colors.size(), mesh.vertices.size()) << name;
    for (const Engine::Vector3& n : mesh.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << name;
    for (std::size_t i = 0; i < mesh.triangles.size(); i += 3) {
        const auto a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
        ASSERT_LT(std::max({a, b, c}), mesh.vertices.size()) << name;
        const Engine::Vector3 face =
            glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        if (glm::length(face) < 1e-8f) continue;
        const Engine::Vector3 average = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        EXPECT_GT(glm::dot(face, average), 0.0f) << name << " triangle " << i / 3;
    }
}

// Bounds that hold the shape exactly.
inline void ExpectMeshBounds(const Engine::Mesh& mesh, const Engine::Vector3& min, const Engine::Vector3& max,
                             const std::string& name) {
    const Engine::Bounds& b = mesh.bounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(b.min()[axis], min[axis], 1e-3f) << name << " axis " << axis;
        EXPECT_NEAR(b.max()[axis], max[axis], 1e-3f) << name << " axis " << axis;
    }
}

}  // namespace Testing
