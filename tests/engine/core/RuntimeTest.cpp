/*
 * Checks how the runtime turns the length of a frame into fixed steps, frame ticks and clock
 * values, and when it runs work posted from another thread. The tests feed frames of chosen length
 * through the harness and read a counting component and the static clock in Engine::Time. Scaled
 * time gathers in an accumulator that is spent in whole steps of 0.02 s, and the rest carries over
 * to the next frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"
#include "tests/support/SceneHarness.h"

namespace {

// Counts its ticks and remembers the deltaTime each kind of tick saw.
class TickCounter : public Engine::Component {
    ENGINE_COMPONENT(TickCounter)
public:
    static void Describe(Engine::TypeBuilder<TickCounter>& type) { type.Name("Test.TickCounter"); }
    int fixedTicks = 0;
    int frameTicks = 0;
    // Starts at a value that no step length can have, so a tick that did not run cannot pass for
    // one that did.
    float fixedDelta = -1;
    void OnFixedUpdate() override {
        ++fixedTicks;
        // Within a fixed tick deltaTime is the step's length, not the frame's, so it has to be
        // captured here.
        fixedDelta = Engine::Time::deltaTime();
    }
    void OnUpdate() override { ++frameTicks; }
};
ENGINE_DEFINE_COMPONENT(TickCounter)

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { counter = harness.Create("Counter")->AddComponent<TickCounter>(); }
    Testing::SceneHarness harness;
    TickCounter* counter = nullptr;
};

TEST_F(RuntimeTest, FixedStepsFollowScaledTimeThroughTheAccumulator) {
    harness.Step(1, 0.05);  // 2 steps, 0.01 left over
    EXPECT_EQ(counter->fixedTicks, 2);
    harness.Step(1, 0.01);  // the left-over completes a third
    EXPECT_EQ(counter->fixedTicks, 3);
    EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f);
    EXPECT_FLOAT_EQ(Engine::Time::deltaTime(), 0.01f)
        << "deltaTime is the frame's again after the fixed steps";
    Engine::Time::timeScale(0.5f);
    harness.Step(1, 0.08);  // 0.04 of scaled time
    EXPECT_EQ(counter->fixedTicks, 5);
}

TEST_F(RuntimeTest, RestartingTheFixedStepsDropsTheGatheredTimeSoTheStepsFallOnTheSameFrames) {
    // Two histories that leave different remainders in the accumulator, each then restarted.
    std::vector<int> stepsPerFrame[2];
    for (int history = 0; history < 2; ++history) {
        // At 1/60 s per frame the first pass leaves about 0.0167 s gathered, too little for a
        // step, and the second about 0.0133 s.
        harness.Step(history + 1, 1.0 / 60.0);
        // Without this, 0.0167 s carried over plus the next 0.0167 s would make 0.0333 s and give
        // a step in the very first frame.
        Engine::Time::RestartFixedSteps();
        for (int frame = 0; frame < 12; ++frame) {
            const int before = counter->fixedTicks;
            harness.Step(1, 1.0 / 60.0);
            stepsPerFrame[history].push_back(counter->fixedTicks - before);
        }
    }
    EXPECT_EQ(stepsPerFrame[0], stepsPerFrame[1]);
    EXPECT_EQ(stepsPerFrame[0][0], 0) << "a whole step must gather again after the restart";
}

TEST_F(RuntimeTest, TimeScaleZeroStopsFixedStepsAndScaledTimeButNotRealTime) {
    harness.Step();
    const float scaledBefore = Engine::Time::time();
    const float realBefore = Engine::Time::realtimeSinceStartup();
    const int fixedBefore = counter->fixedTicks;
    Engine::Time::timeScale(0);
    // 30 frames of 0.1 s are 3 s of real time. With the step taken before the pause, the frame
    // ticks come to 31.
    harness.Step(30, 0.1);
    EXPECT_EQ(counter->fixedTicks, fixedBefore);
    EXPECT_FLOAT_EQ(Engine::Time::time(), scaledBefore);
    EXPECT_FLOAT_EQ(Engine::Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Engine::Time::realtimeSinceStartup() - realBefore, 3.0f, 1e-4f);
    EXPECT_NEAR(Engine::Time::unscaledDeltaTime(), 0.1f, 1e-6f);
    EXPECT_GT(counter->frameTicks, 30) << "frame ticks go on while paused";
}

TEST_F(RuntimeTest, AStallYieldsAtMostTheMaximumDeltaTimeOfFixedSteps) {
    harness.Step(1, 2.0);
    // The 2 s frame is cut to maximumDeltaTime before it is split into steps. The checks accept
    // one step fewer than the quotient, since rounding can cost one.
    const int maxSteps = static_cast<int>(Engine::Time::maximumDeltaTime() / Engine::Time::fixedDeltaTime());
    EXPECT_LE(counter->fixedTicks, maxSteps);
    EXPECT_GE(counter->fixedTicks, maxSteps - 1);
    EXPECT_FLOAT_EQ(Engine::Time::deltaTime(), Engine::Time::maximumDeltaTime());
}

TEST_F(RuntimeTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadBeforeTheTicks) {
    bool ranOnMain = false;
    // -1 means the work did not run; 0 means it ran before the first OnUpdate.
    int ticksWhenRun = -1;
    std::thread worker([&] {
        Engine::MainThread::Post([&] {
            ranOnMain = Engine::MainThread::IsMainThread();
            ticksWhenRun = counter->frameTicks;
        });
    });
    // Joining first makes sure the work is queued before the step. It refers to this test's
    // locals, so it must run before they go out of scope.
    worker.join();
    harness.Step();
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(ticksWhenRun, 0);
}

}  // namespace
