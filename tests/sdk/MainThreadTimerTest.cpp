/*
 * Checks when delayed work posted to the timer runs, with the harness moving the engine clock by
 * chosen amounts. PostAfter is called, the harness steps, and the posted lambdas leave their marks
 * in vectors that the tests compare. Posting runs nothing by itself; due work arrives during a
 * step, and draining the queue with the clock at rest brings nothing either. Frame counts can be
 * exact because time comes from the steps, not from the machine.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "sdk/MainThreadTimer.h"
#include "tests/support/SceneHarness.h"

namespace Platform {
namespace {

constexpr double frame = 1.0 / 60.0;

// The engine's clock stepped by hand; the queue starts and ends empty.
class MainThreadTimerTest : public ::testing::Test {
protected:
    MainThreadTimerTest() { Engine::MainThread::Clear(); }
    ~MainThreadTimerTest() override { Engine::MainThread::Clear(); }

    // Steps 60 Hz frames until `work` has run; the frame it ran on, or 0 if not within `limit`.
    int FrameOfArrival(const std::vector<std::string>& arrived, int limit = 1000) {
        // The list must be empty on entry, or the first step would count as the arrival. Frames
        // count from 1, which leaves 0 free for "not arrived".
        for (int frames = 1; frames <= limit; ++frames) {
            harness.Step(1, frame);
            if (!arrived.empty()) return frames;
        }
        return 0;
    }

    Testing::SceneHarness harness;
};

TEST_F(MainThreadTimerTest, WorkArrivesInDueOrderOnTheFrameItsDelayEnds) {
    std::vector<std::string> arrived;
    {
        MainThreadTimer timer;
        timer.PostAfter(0.06, [&] { arrived.push_back("late"); });
        timer.PostAfter(0.02, [&] { arrived.push_back("early"); });
        timer.PostAfter(0, [&] { arrived.push_back("now"); });
        timer.PostAfter(0.02, [&] { arrived.push_back("early too"); });
        EXPECT_TRUE(arrived.empty()) << "nothing runs outside the queue";
        harness.Step(1, 0.02);
        EXPECT_EQ(arrived, (std::vector<std::string>{"now", "early", "early too"}));
        harness.Step(1, 0.02);
        EXPECT_EQ(arrived.size(), 3u);
        harness.Step(1, 0.02);
        EXPECT_EQ(arrived.back(), "late");
        // Due after 30 s, while the step below passes 60 s: the work would run if it outlived the
        // timer.
        timer.PostAfter(30, [&] { arrived.push_back("never"); });
    }
    harness.Step(1, 60.0);
    EXPECT_EQ(arrived.size(), 4u) << "work still waiting is dropped with the timer";
}

TEST_F(MainThreadTimerTest, ADelayEndsOnTheSameFrameEveryTime) {
    struct Case {
        double delay;
        int frame;  // at 60 Hz, counted from the frame after the post
    };
    // A delay ends on the first frame that reaches it: 0.02 s lies between frame 1 (0.0167 s) and
    // frame 2 (0.0333 s), so it takes 2, and 2.001 s just misses frame 120. A negative delay acts
    // like 0.
    const Case cases[] = {{-1, 1}, {0, 1}, {frame, 1}, {0.02, 2}, {0.5, 30}, {2.0, 120}, {2.001, 121}};
    MainThreadTimer timer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        std::vector<std::string> arrived;
        timer.PostAfter(c.delay, [&] { arrived.push_back("done"); });
        EXPECT_EQ(FrameOfArrival(arrived), c.frame);
    }
}

TEST_F(MainThreadTimerTest, ItFollowsTheEngineRealTimeNotTheWallClockNorTheTimeScale) {
    MainThreadTimer timer;
    std::vector<std::string> arrived;
    timer.PostAfter(1e-3, [&] { arrived.push_back("done"); });
    for (int i = 0; i < 100; ++i) Engine::MainThread::Drain();
    EXPECT_TRUE(arrived.empty()) << "the engine clock has not moved";

    Engine::Time::timeScale(0);
    EXPECT_EQ(FrameOfArrival(arrived), 1) << "a paused game still lets real time pass";
    arrived.clear();
    timer.PostAfter(1.0, [&] { arrived.push_back("done"); });
    EXPECT_EQ(FrameOfArrival(arrived), 60);

    arrived.clear();
    timer.PostAfter(5.0, [&] { arrived.push_back("done"); });
    harness.Step(1, 10.0);
    EXPECT_EQ(arrived.size(), 1u) << "one long frame passes the whole delay";
}

TEST_F(MainThreadTimerTest, PostsFromOtherThreadsCountTheirDelayFromTheNextFrame) {
    MainThreadTimer timer;
    constexpr int threads = 4;
    constexpr int postsEach = 50;
    std::vector<std::vector<int>> arrived(threads);
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t) {
        posters.emplace_back([&, t] {
            // t and i are copied because the loops have moved on by the time the work runs.
            for (int i = 0; i < postsEach; ++i) timer.PostAfter(0.05, [&, t, i] { arrived[t].push_back(i); });
        });
    }
    for (std::thread& poster : posters) poster.join();
    // Work posted from another thread starts its 0.05 s at the first frame, at 1/60 s, so it is
    // due at 4/60 s: three frames bring nothing and the fourth brings all of it.
    harness.Step(3, frame);
    for (const auto& ofThread : arrived) EXPECT_TRUE(ofThread.empty());
    harness.Step(1, frame);
    for (const auto& ofThread : arrived) {
        ASSERT_EQ(ofThread.size(), static_cast<std::size_t>(postsEach)) << "due 0.05 s after the first frame";
        for (int i = 0; i < postsEach; ++i) EXPECT_EQ(ofThread[i], i) << "in the order each thread posted";
    }
}

}  // namespace
}  // namespace Platform
