/*
 * Checks that delayed work runs only when the main-thread queue is drained, and in order of due
 * time, not of posting.
 */
#include "platform/MainThreadTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/PlatformTestFolder.h"

namespace Platform {
namespace {

TEST(MainThreadTimerTest, WorkArrivesOnTheMainThreadQueueInDueOrder) {
    Testing::PlatformTestFolder folder;
    std::vector<std::string> arrived;
    {
        MainThreadTimer timer;
        timer.PostAfter(0.06, [&] { arrived.push_back("late"); });
        timer.PostAfter(0.02, [&] { arrived.push_back("early"); });
        timer.PostAfter(0, [&] { arrived.push_back("now"); });
        EXPECT_TRUE(arrived.empty()) << "nothing runs outside the queue";
        EXPECT_TRUE(Testing::PlatformTestFolder::DrainUntil([&] { return arrived.size() == 3; }));
        // Due in 30 s, so it is still waiting when the block ends and destroys the timer. The
        // drain after the block would run it if the destructor had queued it.
        timer.PostAfter(30, [&] { arrived.push_back("never"); });
    }
    Engine::MainThread::Drain();
    EXPECT_EQ(arrived, (std::vector<std::string>{"now", "early", "late"})) << "work still waiting is dropped";
}

}  // namespace
}  // namespace Platform
