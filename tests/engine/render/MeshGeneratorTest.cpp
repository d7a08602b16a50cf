/*
 * Builds each kind of procedural mesh and checks it against shared rules for structure and against
 * hand-worked bounds. A table pairs every generator call with its expected corners, and both
 * parameterised tests run over each entry. Separate tests cover the ring's gap, rejected
 * parameters, and the independence of a cloned mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/render/Mesh.h"
#include "engine/render/MeshGenerator.h"
#include "tests/engine/render/MeshRules.h"

namespace {

using namespace Engine;

struct MeshCase {
    const char* name;
    // A function rather than a finished mesh, so generation runs inside the test that checks it
    // and each test gets a fresh mesh.
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 min;
    Vector3 max;
};

class GeneratedMesh : public ::testing::TestWithParam<MeshCase> {};

// Every generator must give a well-formed mesh whose bounds hold it.
TEST_P(GeneratedMesh, IsWellFormedAndWindsTowardItsNormals) {
    Testing::ExpectWellFormedMesh(*GetParam().make(), GetParam().name);
}

TEST_P(GeneratedMesh, BoundsHoldTheShape) {
    Testing::ExpectMeshBounds(*GetParam().make(), GetParam().min, GetParam().max, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GeneratedMesh,
                         ::testing::Values(MeshCase{"box",
                                                    [] {
                                                        // Size 2 by 4 by 6 around the centre (1, 0, 0) gives
                                                        // x from 1 - 1 = 0 to 1 + 1 = 2, y within 2 and z
                                                        // within 3 of zero.
                                                        return MeshGenerator::Box({{2, 4, 6}, {1, 0, 0}});
                                                    },
                                                    {0, -2, -3},
                                                    {2, 2, 3}},
                                           MeshCase{"ringGap",
                                                    [] {
                                                        // A 90 degree gap centred at 90 degrees removes the
                                                        // arc from 45 to 135. The highest points left are
                                                        // the gap's outer corners at 9 * sin(45°), about
                                                        // 6.36, while the left, right and bottom still reach
                                                        // 9.
                                                        return MeshGenerator::RingGap({7, 9, 1, 90, 90, 32});
                                                    },
                                                    {-9, -9, 0},
                                                    {9, 9 * std::sin(glm::radians(45.0f)), 1}},
                                           MeshCase{"wedge",
                                                    [] {
                                                        // The wedge is centred only in x; it rises from y =
                                                        // 0 and runs forward from z = 0.
                                                        return MeshGenerator::Wedge({2, 1.5f, 3});
                                                    },
                                                    {-1, 0, 0},
                                                    {1, 1.5f, 3}},
                                           MeshCase{"quad",
                                                    [] {
                                                        // A quad is flat, so both its z bounds are 0.
                                                        return MeshGenerator::Quad({{2, 1}});
                                                    },
                                                    {-1, -0.5f, 0},
                                                    {1, 0.5f, 0}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(RingGap, LeavesTheGapOpen) {
    const auto mesh = MeshGenerator::RingGap({7, 9, 1, 60, 90, 48});
    for (const Vector3& v : mesh->vertices) {
        // A 60 degree gap centred at 90 spans 60 to 120 degrees, well away from the jump atan2
        // makes at 180. The half degree left at each side allows the vertices that sit on the
        // gap's edges.
        const float angle = glm::degrees(std::atan2(v.y, v.x));
        EXPECT_FALSE(angle > 60.5f && angle < 119.5f) << "vertex at " << angle << " degrees";
    }
}

TEST(MeshGenerator, RejectsImpossibleParameters) {
    // In turn: an inner radius larger than the outer, a gap that takes the whole circle, and a box
    // with no width.
    EXPECT_THROW(MeshGenerator::RingGap({9, 7, 1, 90, 0, 16}), std::invalid_argument);
    EXPECT_THROW(MeshGenerator::RingGap({7, 9, 1, 360, 0, 16}), std::invalid_argument);
    EXPECT_THROW(MeshGenerator::Box({{0, 1, 1}, {0, 0, 0}}), std::invalid_argument);
}

TEST(Mesh, CloneIsIndependentAndTransformedBoundsWiden) {
    const auto original = MeshGenerator::Box({{2, 2, 2}, {0, 0, 0}});
    auto copy = original->Clone();
    // Moving a vertex of the copy and recomputing its bounds would show up in the original if the
    // two shared either one.
    copy->vertices[0] = Vector3(100.0f);
    copy->RecalculateBounds();
    EXPECT_NE(original->vertices[0], copy->vertices[0]);
    EXPECT_FLOAT_EQ(original->bounds().max().x, 1.0f);
    // A 45° turn about z widens a 2-unit box to 2√2 across x and y.
    const Matrix4 turned = glm::mat4_cast(glm::angleAxis(glm::radians(45.0f), Vector3(0, 0, 1)));
    // The box's half size of 1 becomes √2, about 1.414, in x and y, while z lies along the turning
    // axis and stays 1.
    const Bounds world = original->bounds().Transformed(turned);
    EXPECT_NEAR(world.extents.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(world.extents.z, 1.0f, 1e-4f);
}

}  // namespace
