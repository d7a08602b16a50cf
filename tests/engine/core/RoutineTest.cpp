/*
 * Checks when routines on a component run, wait, finish and are cut short. The component's
 * coroutines append marks tagged with the frame count; a test starts them, steps the harness and
 * compares the list, which shows both what ran and in which frame. The count is 0 before the first
 * step, so "next@1" was noted in the first stepped frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"
#include "tests/support/SceneHarness.h"

using ::testing::ElementsAre;

namespace {

// Runs routines and records what they reached, with the frame they reached it in.
class Runner : public Engine::Component {
    ENGINE_COMPONENT(Runner)
public:
    static void Describe(Engine::TypeBuilder<Runner>& type) {
        // The string given here is what Invoke("Mark", ...) finds; a name without such an entry is
        // logged as an error.
        type.Name("Test.Runner").Method("Mark", &Runner::Mark);
    }
    std::vector<std::string> marks;
    void Note(const std::string& what) {
        marks.push_back(what + "@" + std::to_string(Engine::Time::frameCount()));
    }
    // Static so that it can still be read once the component and its marks are gone.
    static inline int totalMarks = 0;
    void Mark() {
        ++totalMarks;
        Note("mark");
    }

    Engine::Routine Frames() {
        Note("start");
        co_await Engine::NextFrame();
        Note("next");
        co_await Engine::NextFrame();
        Note("end");
    }
    Engine::Routine Scaled(float seconds) {
        co_await Engine::WaitForSeconds(seconds);
        Note("scaled");
    }
    Engine::Routine Realtime(float seconds) {
        co_await Engine::WaitForSecondsRealtime(seconds);
        Note("real");
    }
    // Takes a pointer so that the test can change the flag while the routine waits; the flag must
    // outlive the wait.
    Engine::Routine Until(const bool* flag) {
        co_await Engine::WaitUntil([flag] { return *flag; });
        Note("until");
    }
    Engine::Routine Async(const Engine::AsyncOperation* operation) {
        co_await Engine::Await(*operation);
        Note("async");
    }
    Engine::Routine Outer() {
        // Frames runs up to its first wait inside StartRoutine, so "start" is noted before Outer
        // begins to wait.
        Engine::RoutineHandle inner = StartRoutine(Frames());
        co_await Engine::Await(inner);
        Note("outer");
    }
    Engine::Routine Failing() {
        // This wait moves the throw out of StartRoutine and into a later step, where the body is
        // resumed.
        co_await Engine::NextFrame();
        throw std::runtime_error("boom");
    }
};
ENGINE_DEFINE_COMPONENT(Runner)

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { runner = harness.Create("Runner")->AddComponent<Runner>(); }
    Testing::SceneHarness harness;
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, ABodyRunsAtOnceToItsFirstWaitThenOncePerFrame) {
    runner->StartRoutine(runner->Frames());
    EXPECT_THAT(runner->marks, ElementsAre("start@0"));
    harness.Step(3);
    EXPECT_THAT(runner->marks, ElementsAre("start@0", "next@1", "end@2"));
}

// 0.5 s at 0.02 s per frame is 25 frames. The realtime wait ends in frame 25; the scaled one
// gathers nothing in the 40 paused frames and ends in frame 40 + 25 = 65.
TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealtimeWaitsAdvance) {
    Engine::Time::timeScale(0);
    runner->StartRoutine(runner->Scaled(0.5f));
    runner->StartRoutine(runner->Realtime(0.5f));
    harness.Step(40, 0.02);
    EXPECT_THAT(runner->marks, ElementsAre("real@25"));
    Engine::Time::timeScale(1);
    harness.Step(30, 0.02);
    EXPECT_THAT(runner->marks, ElementsAre("real@25", "scaled@65"));
}

TEST_F(RoutineTest, WaitUntilAndAsyncOperationsResumeWhenTheyHold) {
    bool flag = false;
    Engine::AsyncOperation operation;
    runner->StartRoutine(runner->Until(&flag));
    runner->StartRoutine(runner->Async(&operation));
    harness.Step(2);
    EXPECT_TRUE(runner->marks.empty());
    flag = true;
    operation.Complete();
    harness.Step();
    EXPECT_THAT(runner->marks, ElementsAre("until@3", "async@3"));
}

// The inner routine ends in frame 2, and the one awaiting it goes on a frame later.
TEST_F(RoutineTest, ARoutineCanAwaitAnotherOne) {
    runner->StartRoutine(runner->Outer());
    harness.Step(4);
    EXPECT_THAT(runner->marks, ElementsAre("start@0", "next@1", "end@2", "outer@3"));
}

TEST_F(RoutineTest, StoppingDeactivatingAndDestroyingEndRoutines) {
    auto handle = runner->StartRoutine(runner->Frames());
    runner->StopRoutine(handle);
    harness.Step(3);
    EXPECT_THAT(runner->marks, ElementsAre("start@0"));
    EXPECT_FALSE(handle.IsRunning());

    runner->marks.clear();
    runner->StartRoutine(runner->Frames());
    // No step lies between off and on: the deactivation itself ends the routine, and reactivating
    // does not bring it back.
    runner->gameObject()->SetActive(false);
    runner->gameObject()->SetActive(true);
    harness.Step(3);
    EXPECT_THAT(runner->marks, ElementsAre("start@3"));

    runner->StartRoutine(runner->Frames());
    Engine::Object::Destroy(runner->gameObject());
    harness.Step(3);  // must not resume into a freed component
}

TEST_F(RoutineTest, AnExceptionInARoutineIsLoggedAndEndsIt) {
    auto handle = runner->StartRoutine(runner->Failing());
    // The first step throws; the second would log the error again if the routine were still
    // resumed.
    harness.Step(2);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Error, "boom"), 1);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, InvokeByNameAndByMethodRunInScaledTimeAndCancelWithTheComponent) {
    // 0.1 s is 5 frames of 0.02 s and 0.2 s is 10. After 5 frames the second call still needs 0.1
    // s, which the 20 paused frames do not supply and the last 5 do.
    runner->Invoke("Mark", 0.1f);
    runner->Invoke(&Runner::Mark, 0.2f);
    EXPECT_TRUE(runner->IsInvoking("Mark"));
    harness.Step(5, 0.02);
    EXPECT_THAT(runner->marks, ElementsAre("mark@5"));
    Engine::Time::timeScale(0);
    harness.Step(20, 0.02);
    EXPECT_EQ(runner->marks.size(), 1u) << "delayed calls wait in scaled time";
    Engine::Time::timeScale(1);
    harness.Step(5, 0.02);
    EXPECT_EQ(runner->marks.size(), 2u);

    runner->Invoke("Mark", 0.1f);
    runner->CancelInvoke("Mark");
    EXPECT_FALSE(runner->IsInvoking("Mark"));
    runner->Invoke("Mark", 0.1f);
    // The component must not be read after Destroy, so the check compares the static count instead
    // of marks.
    const int marksBefore = Runner::totalMarks;
    Engine::Object::Destroy(runner);
    harness.Step(10, 0.02);
    EXPECT_EQ(Runner::totalMarks, marksBefore);
}

TEST_F(RoutineTest, InvokeOfAnUnknownMethodIsAnError) {
    runner->Invoke("NoSuchMethod", 0.1f);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Error, "no method 'NoSuchMethod'"), 1);
}

}  // namespace
