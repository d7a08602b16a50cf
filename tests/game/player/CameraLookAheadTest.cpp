/*
 * Steps a small world with a camera in it and checks where the camera looks and how it shakes. The
 * fixture gives every test a rig, a child camera and the look-ahead component; tests place the
 * camera or start a shake, call harness.Step, and then read the transform. The shake tests add
 * their own CameraShake and read the local position as the offset from rest.
 */
#include "game/player/CameraLookAhead.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/game/ui/TempStore.h"
#include "game/player/CameraShake.h"
#include "game/settings/PlayerSettings.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using Engine::Vector3;

class CameraTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        rig = harness.Create("Rig");
        // Being a child of the rig lets a shake show up as a local position other than zero.
        camera = harness.Create("Camera", rig->transform());
        lookAhead = camera->AddComponent<Halvex::Spiralrun::CameraLookAhead>();
    }
    Engine::GameObject* rig = nullptr;
    Engine::GameObject* camera = nullptr;
    Halvex::Spiralrun::CameraLookAhead* lookAhead = nullptr;
};

TEST_F(CameraTest, OnAStraightTubeTheCameraLooksStraightAheadWithItsUpTowardTheAxis) {
    // Without a bend the target is simply the point (0, -2, 10), 20 units straight ahead of the
    // camera.
    level->bendAmp = 0;
    camera->transform()->position({0, -2, -10});
    harness.Step();
    const auto* t = camera->transform();
    const Vector3 toTarget = glm::normalize(Vector3(0, -2, 10) - t->position());
    EXPECT_NEAR(glm::dot(t->forward(), toTarget), 1.0f, 1e-5f);
    EXPECT_GT(t->up().y, 0.9f) << "inside, up points from the camera toward the axis";

    lookAhead->InsideTunnel(false);
    harness.Step();
    EXPECT_LT(t->up().y, -0.9f) << "outside, up points away from the axis";
}

TEST_F(CameraTest, TheViewFollowsTheBendAhead) {
    camera->transform()->position({0, -2, -10});
    harness.Step();
    const Vector3 a(0, -2, 10);
    // The bend at the target's depth counts only relative to the camera's own offset, so that
    // offset is subtracted.
    const Vector3 target = a + level->CalcOffset(a.z) - level->CameraOffset();
    const auto* t = camera->transform();
    EXPECT_NEAR(glm::dot(t->forward(), glm::normalize(target - t->position())), 1.0f, 1e-5f);
}

TEST_F(CameraTest, ShakeReplacesTheAmountDecaysAndFreezesWhilePaused) {
    auto* shake = camera->AddComponent<Halvex::Spiralrun::CameraShake>();
    shake->Shake(0.5f);
    harness.Step();
    EXPECT_LE(glm::length(camera->transform()->localPosition()), 0.5f);
    shake->Shake(0.2f);
    // Exact equality holds because no step has run since the call, so nothing has decayed yet.
    EXPECT_EQ(shake->shakeAmount, 0.2f) << "a weaker shake cuts a stronger one short";
    harness.Step(60);
    // After 60 steps less than 14 percent may remain, here 0.028.
    EXPECT_LT(shake->shakeAmount, 0.2f * 0.14f);

    shake->Shake(0.5f);
    harness.Step();
    // The steps below still run with time stopped, so both the offset and the amount must stay
    // exactly equal.
    Engine::Time::timeScale(0);
    const Vector3 frozen = camera->transform()->localPosition();
    const float amount = shake->shakeAmount;
    harness.Step(10);
    EXPECT_EQ(camera->transform()->localPosition(), frozen);
    EXPECT_EQ(shake->shakeAmount, amount);
}

TEST_F(CameraTest, WithTheShakeSettingOffTheCameraStaysAtRestEvenMidShake) {
    Testing::TempStore store;
    auto* shake = camera->AddComponent<Halvex::Spiralrun::CameraShake>();
    shake->Shake(0.5f);
    harness.Step();
    // Without a visible offset first, the zero check after switching off would prove nothing.
    ASSERT_GT(glm::length(camera->transform()->localPosition()), 0.0f);

    Halvex::Spiralrun::PlayerSettings::CameraShake(false);
    harness.Step();
    EXPECT_EQ(camera->transform()->localPosition(), Vector3(0)) << "a shake in progress stops at once";
    shake->Shake(0.5f);
    for (int frame = 0; frame < 30; ++frame) {
        harness.Step();
        ASSERT_EQ(camera->transform()->localPosition(), Vector3(0)) << "frame " << frame;
    }

    Halvex::Spiralrun::PlayerSettings::CameraShake(true);
    // Starts a fresh shake, so the check does not depend on what is left of the earlier ones.
    shake->Shake(0.5f);
    harness.Step();
    EXPECT_GT(glm::length(camera->transform()->localPosition()), 0.0f) << "back on, it shakes again";
}

}  // namespace
