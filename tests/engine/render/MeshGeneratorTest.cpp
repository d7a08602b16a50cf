#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/render/Mesh.h"
#include "engine/render/MeshGenerator.h"

namespace {

using namespace Engine;

struct MeshCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 min;
    Vector3 max;
};

class GeneratedMesh : public ::testing::TestWithParam<MeshCase> {};

// Every generator must give a well-formed mesh: indices in range, unit normals, and each triangle
// winding so its face normal agrees with the vertex normals (front faces clockwise to the viewer).
TEST_P(GeneratedMesh, IsWellFormedAndWindsTowardItsNormals) {
    const auto mesh = GetParam().make();
    ASSERT_FALSE(mesh->triangles.empty());
    ASSERT_EQ(mesh->triangles.size() % 3, 0u);
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
    for (const Vector3& n : mesh->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (std::size_t i = 0; i < mesh->triangles.size(); i += 3) {
        const auto a = mesh->triangles[i], b = mesh->triangles[i + 1], c = mesh->triangles[i + 2];
        ASSERT_LT(std::max({a, b, c}), mesh->vertices.size());
        const Vector3 face =
            glm::cross(mesh->vertices[b] - mesh->vertices[a], mesh->vertices[c] - mesh->vertices[a]);
        if (glm::length(face) < 1e-8f) continue;
        const Vector3 average = mesh->normals[a] + mesh->normals[b] + mesh->normals[c];
        EXPECT_GT(glm::dot(face, average), 0.0f) << GetParam().name << " triangle " << i / 3;
    }
}

TEST_P(GeneratedMesh, BoundsHoldTheShape) {
    const auto mesh = GetParam().make();
    const Bounds& b = mesh->bounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(b.min()[axis], GetParam().min[axis], 1e-3f) << GetParam().name << " axis " << axis;
        EXPECT_NEAR(b.max()[axis], GetParam().max[axis], 1e-3f) << GetParam().name << " axis " << axis;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GeneratedMesh,
    ::testing::Values(MeshCase{"tubeShellInner",
                               [] {
                                   return MeshGenerator::TubeShell({9, 50, 16, 10, true, false, {4, 2}});
                               },
                               {-9, -9, 0},
                               {9, 9, 50}},
                      MeshCase{"tubeShellBoth",
                               [] {
                                   return MeshGenerator::TubeShell({7, 20, 12, 4, true, true, {1, 1}});
                               },
                               {-7, -7, 0},
                               {7, 7, 20}},
                      MeshCase{"box",
                               [] {
                                   return MeshGenerator::Box({{2, 4, 6}, {1, 0, 0}});
                               },
                               {0, -2, -3},
                               {2, 2, 3}},
                      MeshCase{"ringGap",
                               [] {
                                   return MeshGenerator::RingGap({7, 9, 1, 90, 90, 32});
                               },
                               {-9, -9, 0},
                               {9, 9 * std::sin(glm::radians(45.0f)), 1}},
                      MeshCase{"wedge",
                               [] {
                                   return MeshGenerator::Wedge({2, 1.5f, 3});
                               },
                               {-1, 0, 0},
                               {1, 1.5f, 3}},
                      MeshCase{"quad",
                               [] {
                                   return MeshGenerator::Quad({{2, 1}});
                               },
                               {-1, -0.5f, 0},
                               {1, 0.5f, 0}},
                      MeshCase{"craftHull",
                               [] { return MeshGenerator::CraftHull({}); },
                               {-0.7f, -0.45f * 0.25f, -1},
                               {0.7f, 0.45f, 1}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TubeShell, InnerFacesLookAtTheAxisAndOuterFacesAway) {
    const auto inner = MeshGenerator::TubeShell({5, 10, 8, 2, true, false, {1, 1}});
    const auto outer = MeshGenerator::TubeShell({5, 10, 8, 2, false, true, {1, 1}});
    for (std::size_t i = 0; i < inner->vertices.size(); ++i) {
        const Vector3 radial = glm::normalize(Vector3(inner->vertices[i].x, inner->vertices[i].y, 0));
        EXPECT_NEAR(glm::dot(inner->normals[i], radial), -1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(outer->normals[i], radial), 1.0f, 1e-4f);
    }
}

TEST(TubeShell, UvTilesAroundAndAlong) {
    const auto mesh = MeshGenerator::TubeShell({9, 50, 8, 5, true, false, {6, 3}});
    float maxU = 0, maxV = 0;
    for (const Vector2& uv : mesh->uv) {
        maxU = std::max(maxU, uv.x);
        maxV = std::max(maxV, uv.y);
    }
    EXPECT_FLOAT_EQ(maxU, 6.0f);
    EXPECT_FLOAT_EQ(maxV, 3.0f);
}

TEST(RingGap, LeavesTheGapOpen) {
    const auto mesh = MeshGenerator::RingGap({7, 9, 1, 60, 90, 48});
    for (const Vector3& v : mesh->vertices) {
        const float angle = glm::degrees(std::atan2(v.y, v.x));
        EXPECT_FALSE(angle > 60.5f && angle < 119.5f) << "vertex at " << angle << " degrees";
    }
}

TEST(MeshGenerator, RejectsImpossibleParameters) {
    EXPECT_THROW(MeshGenerator::TubeShell({-1, 50, 16, 4, true, false, {1, 1}}), std::invalid_argument);
    EXPECT_THROW(MeshGenerator::TubeShell({9, 50, 16, 4, false, false, {1, 1}}), std::invalid_argument);
    EXPECT_THROW(MeshGenerator::RingGap({9, 7, 1, 90, 0, 16}), std::invalid_argument);
    EXPECT_THROW(MeshGenerator::RingGap({7, 9, 1, 360, 0, 16}), std::invalid_argument);
    EXPECT_THROW(MeshGenerator::Box({{0, 1, 1}, {0, 0, 0}}), std::invalid_argument);
}

TEST(Mesh, CloneIsIndependentAndTransformedBoundsWiden) {
    const auto original = MeshGenerator::Box({{2, 2, 2}, {0, 0, 0}});
    auto copy = original->Clone();
    copy->vertices[0] = Vector3(100.0f);
    copy->RecalculateBounds();
    EXPECT_NE(original->vertices[0], copy->vertices[0]);
    EXPECT_FLOAT_EQ(original->bounds().max().x, 1.0f);
    // A 45° turn about z widens a 2-unit box to 2√2 across x and y.
    const Matrix4 turned = glm::mat4_cast(glm::angleAxis(glm::radians(45.0f), Vector3(0, 0, 1)));
    const Bounds world = original->bounds().Transformed(turned);
    EXPECT_NEAR(world.extents.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(world.extents.z, 1.0f, 1e-4f);
}

}  // namespace
