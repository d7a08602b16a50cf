/*
 * Pins down the rotation conventions and the parent-child arithmetic of Transform. The maths tests
 * call its static functions and compare what a rotation does to a vector, not the quaternions
 * themselves, because q and -q are the same rotation. The hierarchy tests build small scenes in a
 * harness and check world values, reparenting and path lookup.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "tests/support/SceneHarness.h"

namespace {

using Engine::Transform;
using Engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(TransformMathTest, RotationsFollowTheLeftHandedFrameConventions) {
    // +90 about +Z carries +X onto +Y; +90 about +Y carries +Z onto +X; +90 about +X carries +Y onto +Z.
    ExpectNear(Transform::FromEuler({0, 0, 90}) * Vector3(1, 0, 0), {0, 1, 0});
    ExpectNear(Transform::FromEuler({0, 90, 0}) * Vector3(0, 0, 1), {1, 0, 0});
    ExpectNear(Transform::FromEuler({90, 0, 0}) * Vector3(0, 1, 0), {0, 0, 1});
}

TEST(TransformMathTest, EulerAnglesApplyZThenXThenYAndRoundTripInZeroTo360) {
    const Vector3 cases[] = {{10, 20, 30}, {350, 5, 0}, {0, 270, 45}, {30, 180, 300}, {89, 10, 20}};
    for (const Vector3& euler : cases) {
        const auto q = Transform::FromEuler(euler);
        // A quaternion product acts on a vector from right to left, so Z is applied first, then X,
        // then Y.
        const auto expected = glm::angleAxis(glm::radians(euler.y), Vector3(0, 1, 0)) *
                              glm::angleAxis(glm::radians(euler.x), Vector3(1, 0, 0)) *
                              glm::angleAxis(glm::radians(euler.z), Vector3(0, 0, 1));
        // The probe vector has three different non-zero components, so a dropped or swapped axis
        // shows up in the result.
        ExpectNear(q * Vector3(0.3f, 0.5f, 0.8f), expected * Vector3(0.3f, 0.5f, 0.8f));
        const Vector3 back = Transform::ToEuler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Compares the rotations and not the angles, since one rotation has several Euler triples:
        // {100, 0, 0} and {80, 180, 180} are the same.
        ExpectNear(Transform::FromEuler(back) * Vector3(0.3f, 0.5f, 0.8f), q * Vector3(0.3f, 0.5f, 0.8f));
    }
    // -90 wraps to 270. At this pitch Y and Z turn about the same axis, so the split between them
    // is free; both must come back as 0.
    ExpectNear(Transform::ToEuler(Transform::FromEuler({-90, 0, 0})), {270, 0, 0}, 1e-3f);
}

TEST(TransformMathTest, LookRotationNeverYieldsNaNWhateverTheUpHint) {
    struct Case {
        Vector3 forward, up;
    };
    // After an ordinary case: forward along the up hint, forward against it, a zero hint, a hint
    // equal to forward, and a zero forward. In these the cross product of the two vectors is zero,
    // and normalizing it would give NaN.
    const Case cases[] = {{{0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 1, 0}}, {{0, -1, 0}, {0, 1, 0}},
                          {{1, 0, 0}, {0, 0, 0}}, {{0, 0, 1}, {0, 0, 1}}, {{0, 0, 0}, {0, 1, 0}}};
    for (const Case& c : cases) {
        const auto q = Transform::LookRotation(c.forward, c.up);
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(std::isnan(q[i]));
        // A zero forward has no direction to compare with, and normalizing it would itself give
        // NaN.
        if (glm::length(c.forward) > 0) ExpectNear(q * Vector3(0, 0, 1), glm::normalize(c.forward));
    }
    ExpectNear(Transform::LookRotation({1, 0, 0}, {0, 1, 0}) * Vector3(0, 1, 0), {0, 1, 0});
}

TEST(TransformHierarchyTest, WorldValuesComposeThroughParentsAndSetParentKeepsThemWhenAsked) {
    Testing::SceneHarness harness;
    auto* parent = harness.Create("Parent")->transform();
    auto* child = harness.Create("Child")->transform();
    parent->position({10, 0, 0});
    parent->localEulerAngles({0, 90, 0});
    parent->localScale({2, 2, 2});
    child->position({10, 0, 5});
    child->SetParent(parent, true);
    ExpectNear(child->position(), {10, 0, 5});
    // The offset from the parent is (0, 0, 5). Undoing the 90 degree turn gives (-5, 0, 0), and
    // dividing by the scale of 2 gives -2.5.
    ExpectNear(child->localPosition(), {-2.5f, 0, 0});
    // With false the local values stay as they are, so the old local position becomes the world
    // position.
    child->SetParent(nullptr, false);
    ExpectNear(child->position(), {-2.5f, 0, 0});

    child->SetParent(parent, false);
    child->localPosition({0, 0, 1});
    ExpectNear(parent->TransformPoint({0, 0, 1}), child->position());
    // Local (0, 0, 1) is scaled to 2, turned onto +X and added to the parent's 10.
    ExpectNear(child->position(), {12, 0, 0});
    // The child kept the local rotation that undid the parent's turn, so its forward is world +Z;
    // the step is in world units, not stretched by the parent's scale.
    ExpectNear(child->forward(), {0, 0, 1});
    child->Translate({0, 0, 1}, Engine::Space::Self);
    ExpectNear(child->position(), {12, 0, 1}, 1e-3f);
    ExpectNear(parent->InverseTransformPoint(child->position()), child->localPosition(), 1e-3f);
}

TEST(TransformHierarchyTest, FindWalksChildPathsAndAParentCannotBecomeItsOwnChild) {
    Testing::SceneHarness harness;
    auto* root = harness.Create("Root");
    auto* panel = harness.Create("Panel", root->transform());
    auto* normal = harness.Create("NormalScreen", panel->transform());
    // Transform's Find starts below the transform, so the path leaves out "Root"; the scene's
    // FindPath begins with it.
    EXPECT_EQ(root->transform()->Find("Panel/NormalScreen"), normal->transform());
    EXPECT_EQ(root->transform()->Find("Panel/Missing"), nullptr);
    EXPECT_EQ(harness.scene().FindPath("Root/Panel"), panel);
    // This would close a loop in the hierarchy. The call is refused with an error in the log, and
    // the root stays without a parent.
    root->transform()->SetParent(normal->transform());
    EXPECT_EQ(root->transform()->parent(), nullptr);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Error, "own descendant"), 1);
}

}  // namespace
