/*
 * Checks the work queue of the main thread. Post queues a function, a pump is called at the start
 * of a drain and may post more, and Drain runs the queue and returns how many posted functions
 * ran.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/MainThread.h"

namespace {

class MainThreadTest : public ::testing::Test {
protected:
    // Queue and pumps are static, so they are emptied before and after each test to keep leftovers
    // out of the next.
    MainThreadTest() { Engine::MainThread::Clear(); }
    ~MainThreadTest() override { Engine::MainThread::Clear(); }
};

TEST_F(MainThreadTest, PumpsRunFirstAndWhatTheyPostRunsInTheSameDrain) {
    std::vector<std::string> ran;
    Engine::MainThread::Post([&] { ran.push_back("queued"); });
    const int pump = Engine::MainThread::AddPump([&] {
        ran.push_back("pump");
        // Posted while the drain is under way, behind "queued", yet it runs in that same drain and
        // makes the count 2.
        Engine::MainThread::Post([&] { ran.push_back("pumped"); });
    });
    EXPECT_EQ(Engine::MainThread::Drain(), 2) << "the pump itself is not posted work";
    EXPECT_EQ(ran, (std::vector<std::string>{"pump", "queued", "pumped"}));

    Engine::MainThread::RemovePump(pump);
    ran.clear();
    EXPECT_EQ(Engine::MainThread::Drain(), 0);
    EXPECT_TRUE(ran.empty()) << "a removed pump never runs again";
}

TEST_F(MainThreadTest, AFailingPumpIsLoggedAndTheOthersAndTheQueueStillRun) {
    Engine::LogCapture log;
    std::vector<std::string> ran;
    // Added first, so its exception would stop the working pump and the queue if Drain let it
    // through.
    const int failing = Engine::MainThread::AddPump([] { throw std::runtime_error("broken clock"); });
    const int working = Engine::MainThread::AddPump([&] { ran.push_back("pump"); });
    Engine::MainThread::Post([&] { ran.push_back("queued"); });
    Engine::MainThread::Drain();
    Engine::MainThread::RemovePump(failing);
    Engine::MainThread::RemovePump(working);
    EXPECT_EQ(ran, (std::vector<std::string>{"pump", "queued"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "broken clock"), 1);
}

}  // namespace
