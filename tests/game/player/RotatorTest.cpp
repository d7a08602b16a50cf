/*
 * Checks that the rotator turns its object about the object's own axis at a rate tied to scaled
 * frame time. Each test makes a ring with a given axis, speed and starting pose, steps the
 * harness, and compares the resulting rotation with one worked out in the test. Rotations are
 * compared by the angle between them, not component by component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/player/Rotator.h"
#include "tests/support/SceneHarness.h"

namespace Halvex {
namespace {

using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;

// Angle between two rotations in degrees, whatever their sign convention.
float DegreesBetween(const Quaternion& a, const Quaternion& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The limit of
    // 1 keeps rounding from pushing the argument out of the range of acos, which would return NaN.
    const float dot = std::min(1.0f, std::abs(glm::dot(a, b)));
    // The dot product is the cosine of half the angle: for 90 degrees it is 0.707, acos gives 45,
    // and doubling restores 90.
    return glm::degrees(2.0f * std::acos(dot));
}

class RotatorTest : public testing::Test {
protected:
    Rotator* Spinner(const Vector3& axis, float speed, const Vector3& startEuler = {0, 0, 0}) {
        Engine::GameObject* ring = harness.Create("Ring");
        ring->transform()->localEulerAngles(startEuler);
        auto* rotator = ring->AddComponent<Rotator>();
        rotator->axis = axis;
        rotator->speed = speed;
        return rotator;
    }
    Testing::SceneHarness harness;
};

TEST_F(RotatorTest, TurnsByAxisTimesSpeedTimesFrameTimeInItsOwnSpace) {
    struct Case {
        std::string name;
        Vector3 axis;
        float speed;
        Vector3 startEuler;
    };
    const std::vector<Case> cases{
        {"default axis", {0, 0, 1}, 100, {0, 0, 0}},
        {"tilted object", {0, 0, 1}, 100, {0, 90, 0}},
        {"scaled axis", {0, 2, 0}, -30, {30, 0, 0}},
        {"two axes", {1, 0, 1}, 40, {0, 45, 10}},
    };
    for (const Case& c : cases) {
        Rotator* rotator = Spinner(c.axis, c.speed, c.startEuler);
        Transform& transform = *rotator->transform();
        const Quaternion start = transform.localRotation();
        harness.Step(2, 0.25);
        Quaternion expected = start;
        // Multiplying on the right applies each turn in local space. The frames are applied one by
        // one because Euler turns about two axes do not add up: two turns of (10, 0, 10) are not
        // one of (20, 0, 20).
        for (int frame = 0; frame < 2; ++frame)
            expected = expected * Transform::FromEuler(c.axis * c.speed * 0.25f);
        EXPECT_LT(DegreesBetween(transform.localRotation(), expected), 0.01f) << c.name;
        // Keeps this ring from turning along while later cases step the same scene.
        rotator->gameObject()->SetActive(false);
    }
}

TEST_F(RotatorTest, SpinsAboutTheObjectsOwnAxisNotTheWorlds) {
    Rotator* rotator = Spinner({0, 0, 1}, 100, {0, 90, 0});
    Transform& transform = *rotator->transform();
    harness.Step(2, 0.25);
    EXPECT_NEAR(transform.forward().x, 1.0f, 1e-5f) << "the local Z axis (world +X here) stays put";
    // Two frames of 0.25 s at 100 degrees per second tilt the up vector by 50 degrees.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(transform.up(), Vector3(0, 1, 0)))), 50.0f, 0.01f);
}

TEST_F(RotatorTest, StandsStillWithoutSpeedAxisOrScaledTime) {
    struct Case {
        std::string name;
        Vector3 axis;
        float speed;
        float timeScale;
    };
    for (const Case& c : {Case{"speed 0", {0, 0, 1}, 0, 1}, Case{"zero axis", {0, 0, 0}, 100, 1},
                          Case{"paused", {0, 0, 1}, 100, 0}}) {
        Engine::Time::timeScale(c.timeScale);
        Rotator* rotator = Spinner(c.axis, c.speed, {10, 20, 30});
        const Quaternion start = rotator->transform()->localRotation();
        // One second in all, enough for 100 degrees at speed 100 if the axis or the time scale
        // were ignored.
        harness.Step(10, 0.1);
        EXPECT_LT(DegreesBetween(rotator->transform()->localRotation(), start), 1e-3f) << c.name;
        rotator->gameObject()->SetActive(false);
    }
}

}  // namespace
}  // namespace Halvex
