/*
 * Checks the camera shake through the offset it leaves on the camera's local position, frame by
 * frame. A shake is started, the harness advances frames, and the test then reads the offset and
 * the remaining amount. The second test switches the player setting while a shake is running, so
 * the setting must be consulted on each frame and not only when a shake starts.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/player/CameraShake.h"
#include "game/settings/PlayerSettings.h"
#include "tests/game/ui/TempStore.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using Engine::Vector3;

class CameraShakeTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        camera = harness.Create("Camera", harness.Create("Rig")->transform());
    }
    Engine::GameObject* camera = nullptr;
};

TEST_F(CameraShakeTest, ShakeReplacesTheAmountDecaysAndFreezesWhilePaused) {
    auto* shake = camera->AddComponent<Halvex::Spiralrun::CameraShake>();
    shake->Shake(0.5f);
    harness.Step();
    EXPECT_LE(glm::length(camera->transform()->localPosition()), 0.5f);
    shake->Shake(0.2f);
    // Read before the next frame, so no decay has touched it yet and exact equality holds.
    EXPECT_EQ(shake->shakeAmount, 0.2f) << "a weaker shake cuts a stronger one short";
    harness.Step(60);
    EXPECT_LT(shake->shakeAmount, 0.2f * 0.14f);

    shake->Shake(0.5f);
    harness.Step();
    Engine::Time::timeScale(0);
    // Taken after a shaken frame, so the pause is tested on a live offset.
    const Vector3 frozen = camera->transform()->localPosition();
    const float amount = shake->shakeAmount;
    harness.Step(10);
    EXPECT_EQ(camera->transform()->localPosition(), frozen);
    EXPECT_EQ(shake->shakeAmount, amount);
}

TEST_F(CameraShakeTest, WithTheShakeSettingOffTheCameraStaysAtRestEvenMidShake) {
    Testing::TempStore store;
    auto* shake = camera->AddComponent<Halvex::Spiralrun::CameraShake>();
    shake->Shake(0.5f);
    harness.Step();
    // Without a visible offset here, the return to zero below would prove nothing.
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
    shake->Shake(0.5f);
    harness.Step();
    EXPECT_GT(glm::length(camera->transform()->localPosition()), 0.0f) << "back on, it shakes again";
}

}  // namespace
