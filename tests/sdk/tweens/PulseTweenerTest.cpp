/*
 * Steps a scene in fixed frames and compares the scale of pulsing transforms with values worked
 * out by hand. PulseScale starts a pulse on a runner object reached through
 * PulseTweener::instance, and Kill or destroying either object ends it. The time scale is global,
 * so TearDown puts it back to 1.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "sdk/tweens/PulseTweener.h"
#include "tests/support/SceneHarness.h"

namespace Platform {
namespace {

using Engine::Vector3;

class PulseTweenerTest : public testing::Test {
protected:
    void TearDown() override { Engine::Time::timeScale(1); }
    // Frames of 50 ms: every quarter of a 0.5 s half-period lands on a frame.
    void Seconds(double seconds) { scene.StepSeconds(seconds, 0.05); }
    static float X(const Engine::Transform& t) { return t.localScale().x; }

    Testing::SceneHarness scene;
    // Created through the harness, so it has to be declared after it.
    Engine::Transform* button = scene.Create("Button")->transform();
};

TEST_F(PulseTweenerTest, ScaleSwingsLinearlyThereAndBackForever) {
    PulseTweener::PulseScale(*button, Vector3(1.2f), 0.5f);
    struct Sample {
        double after;  // seconds since the previous sample
        float scale;
    };
    // A full swing takes 1 s. The samples fall at 0.25, 0.5, 0.75, 1, 1.5 and 6 s: halfway up at
    // 1.1, the top at 1.2, and back to 1.0 after six whole swings.
    const Sample samples[] = {{0.25, 1.1f}, {0.25, 1.2f}, {0.25, 1.1f},
                              {0.25, 1.0f}, {0.5, 1.2f},  {4.5, 1.0f}};
    double at = 0;
    for (const Sample& s : samples) {
        Seconds(s.after);
        at += s.after;
        EXPECT_NEAR(X(*button), s.scale, 1e-4f) << "at " << at << " s";
    }
    EXPECT_FLOAT_EQ(button->localScale().y, button->localScale().x) << "all three axes move together";
    EXPECT_TRUE(PulseTweener::IsPulsing(*button));
}

TEST_F(PulseTweenerTest, KillStopsWhereThePulseIsAndSparesOtherTransforms) {
    Engine::Transform* other = scene.Create("Other")->transform();
    other->localScale(Vector3(2));
    PulseTweener::PulseScale(*button, Vector3(1.2f), 0.5f);
    PulseTweener::PulseScale(*other, Vector3(3), 0.5f);
    Seconds(0.25);

    EXPECT_EQ(PulseTweener::Kill(*button), 1);
    Seconds(0.25);
    EXPECT_NEAR(X(*button), 1.1f, 1e-4f) << "killed without being moved to either end";
    EXPECT_FALSE(PulseTweener::IsPulsing(*button));
    // Its swing from 2 to 3 has run for 0.5 s, a full half-period.
    EXPECT_NEAR(X(*other), 3.0f, 1e-4f) << "the other pulse goes on";
    EXPECT_EQ(PulseTweener::Kill(*button), 0);
}

TEST_F(PulseTweenerTest, PulsesFollowScaledTimeAndEndWithTheirTransform) {
    PulseTweener::PulseScale(*button, Vector3(1.2f), 0.5f);
    Engine::Time::timeScale(0);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(X(*button), 1.0f) << "a paused game holds the pulse";
    Engine::Time::timeScale(1);

    Engine::Object::Destroy(button->gameObject());
    Seconds(0.25);
    EXPECT_EQ(scene.log().Count(Engine::LogLevel::Error), 0)
        << "a destroyed transform is dropped, not reached";
}

TEST_F(PulseTweenerTest, ANewRunnerIsMadeAfterTheOldOneIsDestroyed) {
    PulseTweener::PulseScale(*button, Vector3(1.2f), 0.5f);
    Engine::Object::Destroy(PulseTweener::instance->gameObject());
    scene.Step();
    EXPECT_FALSE(PulseTweener::IsPulsing(*button)) << "pulses go with their runner";

    PulseTweener::PulseScale(*button, Vector3(1.5f), 0.5f);
    // Half a period ends on the target whatever scale the first pulse left behind.
    Seconds(0.5);
    EXPECT_NEAR(X(*button), 1.5f, 1e-4f);
}

}  // namespace
}  // namespace Platform
