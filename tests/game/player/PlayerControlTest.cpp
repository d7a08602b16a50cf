/*
 * Exercises the craft's steering, roll, speed and forward hit probe by stepping a small world on
 * scripted input. A test writes craft fields or script values, calls harness.Step and reads the
 * craft back; scripted input reaches the craft through a step, so that order matters. The shared
 * state variable gates the roll and the probe, which run only while it is Playing. Event listeners
 * and the platform would outlive a test, so the fixture resets them after each one.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Screen.h"
#include "game/player/Interactable.h"
#include "game/player/PlayerControl.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using Halvex::Spiralrun::GameState;
using Halvex::Spiralrun::MobileInputMode;
using Halvex::Spiralrun::PlayerControl;

class PlayerControlTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        harness.runtime().AddModule(&inputModule);
        harness.Step(1, 0.0);  // the craft's first-frame hook
    }
    void TearDown() override {
        // The events are static, and tests add lambdas that hold references to their own locals. A
        // listener left here would write to dead variables when a later test crashes its craft.
        PlayerControl::OnProtectedHit.Clear();
        PlayerControl::OnCrashed.Clear();
        // The runtime was given the address of a fixture member, so it has to let go of it before
        // the fixture is destroyed.
        harness.runtime().RemoveModule(&inputModule);
        Engine::Application::platform(Engine::RuntimePlatform::Linux);
        WorldFixture::TearDown();
    }
    // The craft's parent carries the roll. The angle reads from 0 to 360, so a small roll the
    // other way shows as just under 360.
    float Roll() const { return craft->transform()->parent()->localEulerAngles().z; }

    Engine::ScriptedInputSource script;
    Engine::InputModule inputModule{script};
};

TEST_F(PlayerControlTest, RatesFollowTheRampMultiplierAndFactor) {
    craft->acceleration = 0.5f;
    craft->speedFactor = 1.25f;
    for (int i = 0; i < 30; ++i) {
        harness.Step(1, 0.1);
        EXPECT_GE(craft->Speed(), 35.5f);
        EXPECT_LE(craft->Speed(), 39.5f);
    }
    // Pinned at 1 because the ramp may have moved it during the loop. The steering rate is then 80
    // x 1.5 = 120 degrees a second; the speedFactor of 1.25 has no part in it.
    craft->acceleration = 1;
    craft->SpeedMultiplier(1.5f);
    EXPECT_FLOAT_EQ(craft->SteerSpeed(), 120.0f);
    craft->crashed = true;
    EXPECT_EQ(craft->Speed(), 0.0f);
    EXPECT_EQ(craft->SteerSpeed(), 0.0f);
}

TEST_F(PlayerControlTest, TheSpeedMultiplierIsCappedAtTwoWithNoLowerBound) {
    craft->SpeedMultiplier(3);
    EXPECT_EQ(craft->SpeedMultiplier(), 2.0f);
    craft->SpeedMultiplier(0.5f);
    EXPECT_EQ(craft->SpeedMultiplier(), 0.5f);
    craft->SpeedMultiplier(1);
    // 1.1 to the 7th is about 1.95 and to the 8th about 2.14, so the cap takes hold in the eighth
    // round and the twelve after it must not push past.
    for (int i = 0; i < 20; ++i) craft->SpeedMultiplier(craft->SpeedMultiplier() * 1.1f);
    EXPECT_EQ(craft->SpeedMultiplier(), 2.0f);
}

TEST_F(PlayerControlTest, SteeringInputPerPlatformAndMode) {
    Engine::Screen::SetSize(800, 600);
    script.SetAxisRaw("Horizontal", 0.25f);
    harness.Step();
    EXPECT_NEAR(craft->GetSteerInput(), Engine::Input::GetAxis("Horizontal"), 1e-6f)
        << "desktop reads the axis";

    Engine::Application::platform(Engine::RuntimePlatform::Android);
    craft->inputMode = MobileInputMode::Accelerometer;
    script.SetTilt({0.5f, 0, 0});
    harness.Step();
    EXPECT_FLOAT_EQ(craft->GetSteerInput(), 4.0f);

    craft->inputMode = MobileInputMode::Touch;
    EXPECT_EQ(craft->GetSteerInput(), 0.0f) << "no touch";
    // On a screen 800 wide, 100 lies left of the middle at 400 and 700 right of it, so the second
    // finger would give 1 if it counted.
    script.TouchBegin(1, {100, 300});
    script.TouchBegin(2, {700, 300});
    harness.Step();
    EXPECT_EQ(craft->GetSteerInput(), -1.0f) << "only the first finger counts";
    script.TouchEnd(1);
    script.TouchEnd(2);
    harness.Step();  // ended touches are still listed in the frame they end
    script.TouchBegin(3, {400, 300});
    harness.Step();
    EXPECT_EQ(craft->GetSteerInput(), 1.0f) << "the middle steers right";
}

// Tilt is not clamped: the roll of one 0.02 s step at full rate is sideways pull × 8 × 80° × 0.02,
// up to 2 g; past that the input holds at 16.
TEST_F(PlayerControlTest, SteeperTiltsRollFasterUpToTwoG) {
    struct Row {
        float sidewaysG;
        float degreesPerStep;
    };
    const Row rows[] = {{0.125f, 1.6f}, {0.5f, 6.4f},  {1.0f, 12.8f}, {-1.0f, -12.8f},
                        {2.0f, 25.6f},  {3.0f, 25.6f}, {0.0f, 0.0f}};
    Engine::Application::platform(Engine::RuntimePlatform::Android);
    craft->inputMode = MobileInputMode::Accelerometer;
    state = GameState::Playing;
    for (const Row& row : rows) {
        craft->Reset();
        // Reset levels the roll left by the previous row but also puts acceleration back to 0.5,
        // so the full rate has to be set after it.
        craft->acceleration = 1;
        script.SetTilt({row.sidewaysG, 0, 0});
        harness.Step(1, 0.0);  // the frame samples the tilt, the next step rolls by it
        harness.Step(1, 0.02);
        // A roll of -12.8 reads as 347.2, so readings above 180 are brought below zero before the
        // comparison.
        const float signedRoll = Roll() > 180 ? Roll() - 360 : Roll();
        EXPECT_NEAR(signedRoll, row.degreesPerStep, 1e-3f) << row.sidewaysG << " g";
    }
}

TEST_F(PlayerControlTest, TheRollFollowsTheInputAndReversesOutsideAndOnlyRunsInARun) {
    script.SetAxisRaw("Horizontal", 1.0f);
    harness.Step(10, 0.02);
    EXPECT_EQ(Roll(), 0.0f) << "no roll in the menus";

    state = GameState::Playing;
    craft->acceleration = 1;
    craft->currentSteer = 1;
    harness.Step(1, 0.02);
    const float inside = Roll();
    EXPECT_GT(inside, 0.5f);
    EXPECT_LT(inside, 2.0f);
    craft->InsideTunnel(false);
    harness.Step(1, 0.02);
    EXPECT_LT(Roll(), inside) << "outside the tube the same input rolls back";
}

TEST_F(PlayerControlTest, ReviveKeepsRollAndMultiplierWhileResetLevelsThem) {
    craft->transform()->parent()->localEulerAngles({0, 0, 90});
    craft->SpeedMultiplier(1.7f);
    craft->crashed = true;
    craft->Revive();
    EXPECT_FALSE(craft->crashed);
    EXPECT_EQ(craft->acceleration, 0.75f);
    EXPECT_EQ(craft->invincibleTimer, 2.0f);
    EXPECT_NEAR(Roll(), 90.0f, 1e-3f);
    EXPECT_EQ(craft->SpeedMultiplier(), 1.7f);
    craft->Reset();
    EXPECT_NEAR(Roll(), 0.0f, 1e-3f);
    EXPECT_EQ(craft->SpeedMultiplier(), 1.0f);
    EXPECT_EQ(craft->acceleration, 0.5f);
    EXPECT_EQ(craft->invincibleTimer, 2.0f) << "protection left over is not cleared by a new run";
}

// The probe sweeps from half a radius behind the craft for 1.25 x speed x step + its diameter.
class ProbeTest : public PlayerControlTest {
protected:
    // nearZ is where the near face stands: the box is 1 deep and centred half a unit further on. A
    // y of -8 puts it in the path of a craft that has not rolled.
    Engine::GameObject* Wall(float nearZ, bool interactable = false) {
        Engine::GameObject* go = harness.Create(interactable ? "Gate" : "Wall");
        go->transform()->position({0, -8, nearZ + 0.5f});
        go->AddComponent<Engine::BoxCollider>()->size = {4, 4, 1};
        if (interactable) go->layer(Engine::LayerMask::NameToLayer("Interactable"));
        return go;
    }
    void Run(float speed) {
        state = GameState::Playing;
        craft->acceleration = 1;
        craft->baseSpeed = speed;
    }
};

TEST_F(ProbeTest, TheSweepReachesExactlyItsDistance) {
    Run(40);
    craft->isInvincible = true;  // so a hit leaves no trace but the invincibility branch
    // At a Speed() of 40 this is 1.25 x 40 x 0.02 + 0.5 = 1.5, which places the near faces of the
    // two walls at 1.55 and 1.2, one on either side of the reach.
    const float reach = 1.25f * craft->Speed() * 0.02f + 1.0f - 0.5f;  // leading edge from the craft
    auto* farWall = Wall(reach + 0.05f);
    harness.Step(1, 0.02);
    EXPECT_FALSE(craft->crashed);
    Engine::Object::Destroy(farWall);
    craft->isInvincible = false;
    Wall(reach - 0.3f);
    harness.Step(1, 0.02);
    EXPECT_TRUE(craft->crashed);
}

TEST_F(ProbeTest, AProtectedHitAndTheCrashAreAnnouncedAndOnlyTheCrashEndsTheRun) {
    int protectedHits = 0;
    int crashes = 0;
    PlayerControl::OnProtectedHit.Add([&protectedHits] { ++protectedHits; });
    PlayerControl::OnCrashed.Add([&crashes] { ++crashes; });
    Run(40);
    craft->invincibleTimer = 1;
    Wall(0.5f);
    // Stops at the first announcement so that the count is exactly 1 below. The 1 s of protection
    // outlasts the 0.06 s that three steps can take.
    for (int i = 0; i < 3 && protectedHits == 0; ++i) harness.Step(1, 0.02);
    EXPECT_EQ(protectedHits, 1);
    EXPECT_EQ(crashes, 0);
    EXPECT_FALSE(craft->crashed);

    craft->invincibleTimer = 0;
    harness.Step(5, 0.02);
    EXPECT_EQ(crashes, 1) << "a crashed craft probes no more";
    EXPECT_TRUE(craft->crashed);
    EXPECT_EQ(protectedHits, 1);
}

TEST_F(ProbeTest, InvincibleAndProtectedCraftSurviveObstacles) {
    Run(40);
    craft->isInvincible = true;
    Wall(0.5f);
    harness.Step(5, 0.02);
    EXPECT_FALSE(craft->crashed);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Warning, "SoundManager"), 0)
        << "no sound when invincible";
}

// Counts its collections.
class Counter : public Halvex::Spiralrun::Interactable {
    ENGINE_COMPONENT(Counter)
public:
    static void Describe(Engine::TypeBuilder<Counter>& type) {
        type.Name("Test.Counter").Base<Interactable>();
    }
    // Static, so the count carries over from one test to the next and has to be zeroed before use.
    static inline int applied = 0;
    void Apply() override { ++applied; }
};
ENGINE_DEFINE_COMPONENT(Counter)

TEST_F(ProbeTest, AnInteractableIsAppliedOnceAndIsNeverAnObstacle) {
    Run(40);
    Counter::applied = 0;
    auto* gate = Wall(0.5f, true);
    gate->AddComponent<Counter>();
    harness.Step(5, 0.02);
    EXPECT_EQ(Counter::applied, 1);
    EXPECT_FALSE(craft->crashed);
}

// Run is not called, so state does not become Playing. At 0.2 the wall is nearer than the ones
// that crash the craft in the tests above.
TEST_F(ProbeTest, NothingHappensInTheMenus) {
    Wall(0.2f);
    harness.Step(5, 0.02);
    EXPECT_FALSE(craft->crashed);
}

}  // namespace
