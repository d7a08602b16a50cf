/*
 * Checks where a camera two units below the tube's axis looks after one step: at a point 20 units
 * ahead on a straight tube, and at the same point shifted by the bend on a curved one. The up
 * direction is checked inside and outside the tube.
 */
#include <gtest/gtest.h>

#include "game/world/CameraLookAhead.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using Engine::Vector3;

class CameraTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The look-ahead reads the bend of the level in use; it need not have started.
        Halvex::Spiralrun::LevelManager::instance = level;
        rig = harness.Create("Rig");
        camera = harness.Create("Camera", rig->transform());
        lookAhead = camera->AddComponent<Halvex::Spiralrun::CameraLookAhead>();
    }
    Engine::GameObject* rig = nullptr;
    Engine::GameObject* camera = nullptr;
    Halvex::Spiralrun::CameraLookAhead* lookAhead = nullptr;
};

TEST_F(CameraTest, OnAStraightTubeTheCameraLooksStraightAheadWithItsUpTowardTheAxis) {
    level->bendAmp = 0;
    camera->transform()->position({0, -2, -10});
    harness.Step();
    const auto* t = camera->transform();
    // The target shares the camera's x and y, and z runs from -10 to 10, so the expected direction
    // is exactly (0, 0, 1).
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
    // The camera's own offset is taken off again, so only the bend between camera and target turns
    // the view.
    const Vector3 target = a + level->CalcOffset(a.z) - level->CameraOffset();
    const auto* t = camera->transform();
    EXPECT_NEAR(glm::dot(t->forward(), glm::normalize(target - t->position())), 1.0f, 1e-5f);
}

}  // namespace
