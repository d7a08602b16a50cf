/*
 * Builds tube shells and craft hulls straight from parameters, without asset files, and checks
 * their geometry. Shared mesh rules cover form and bounds for a table of shapes, while separate
 * tests check what is particular to a shell, its facing and its texture tiling, and that
 * impossible parameters throw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/render/Mesh.h"
#include "game/content/GameMeshes.h"
#include "tests/engine/render/MeshRules.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Halvex::Spiralrun::GameMeshes;

struct MeshCase {
    const char* name;
    // A function rather than a finished mesh, so building happens inside the running test and not
    // while the suite is being registered.
    std::function<std::shared_ptr<Engine::Mesh>()> make;
    Vector3 min;
    Vector3 max;
};

class GameMesh : public ::testing::TestWithParam<MeshCase> {};

// The game's meshes follow the rules of every generated mesh.
TEST_P(GameMesh, IsWellFormedAndWindsTowardItsNormals) {
    Testing::ExpectWellFormedMesh(*GetParam().make(), GetParam().name);
}

TEST_P(GameMesh, BoundsHoldTheShape) {
    Testing::ExpectMeshBounds(*GetParam().make(), GetParam().min, GetParam().max, GetParam().name);
}

// A shell starts at z = 0 and runs to its length instead of being centred. The default hull
// reaches a quarter of its height below the origin: 0.45 * 0.25 = 0.1125.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GameMesh,
    ::testing::Values(MeshCase{"tubeShellInner",
                               [] {
                                   return GameMeshes::TubeShell({9, 50, 16, 10, true, false, {4, 2}});
                               },
                               {-9, -9, 0},
                               {9, 9, 50}},
                      MeshCase{"tubeShellBoth",
                               [] {
                                   return GameMeshes::TubeShell({7, 20, 12, 4, true, true, {1, 1}});
                               },
                               {-7, -7, 0},
                               {7, 7, 20}},
                      MeshCase{"craftHull",
                               [] { return GameMeshes::CraftHull({}); },
                               {-0.7f, -0.45f * 0.25f, -1},
                               {0.7f, 0.45f, 1}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TubeShell, InnerFacesLookAtTheAxisAndOuterFacesAway) {
    const auto inner = GameMeshes::TubeShell({5, 10, 8, 2, true, false, {1, 1}});
    const auto outer = GameMeshes::TubeShell({5, 10, 8, 2, false, true, {1, 1}});
    // One index serves both meshes, which relies on the two shells listing their vertices in the
    // same order.
    for (std::size_t i = 0; i < inner->vertices.size(); ++i) {
        // The tube runs along z, so dropping z leaves the direction from the axis to the vertex. A
        // normal facing the axis gives a dot product of -1, one facing away gives 1.
        const Vector3 radial = glm::normalize(Vector3(inner->vertices[i].x, inner->vertices[i].y, 0));
        EXPECT_NEAR(glm::dot(inner->normals[i], radial), -1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(outer->normals[i], radial), 1.0f, 1e-4f);
    }
}

TEST(TubeShell, UvTilesAroundAndAlong) {
    const auto mesh = GameMeshes::TubeShell({9, 50, 8, 5, true, false, {6, 3}});
    float maxU = 0, maxV = 0;
    for (const Vector2& uv : mesh->uv) {
        maxU = std::max(maxU, uv.x);
        maxV = std::max(maxV, uv.y);
    }
    // The seam needs its own vertices with u = 6. If the last of the 8 sides ended on the first
    // corner's u = 0, the maximum would be 6 * 7 / 8 = 5.25.
    EXPECT_FLOAT_EQ(maxU, 6.0f);
    EXPECT_FLOAT_EQ(maxV, 3.0f);
}

TEST(GameMeshes, RejectImpossibleParameters) {
    EXPECT_THROW(GameMeshes::TubeShell({-1, 50, 16, 4, true, false, {1, 1}}), std::invalid_argument);
    EXPECT_THROW(GameMeshes::TubeShell({9, 50, 16, 4, false, false, {1, 1}}), std::invalid_argument);
    EXPECT_THROW(GameMeshes::CraftHull({0, 1.4f, 0.45f}), std::invalid_argument);
}

}  // namespace
