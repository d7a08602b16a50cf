/*
 * The tests run counting jobs through BackgroundWork in both modes, on a worker thread and as
 * slices on the main thread. A job's Step runs until it returns false, then Finish is due once on
 * the main thread, either when the test drains the queue or when it calls Complete. Jobs write
 * what happened into a shared Record, which the test keeps after handing the job over.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/MainThread.h"
#include "engine/system/BackgroundJob.h"
#include "engine/system/BackgroundTask.h"
#include "engine/system/BackgroundWork.h"

namespace {

using Engine::BackgroundWork;
using Mode = BackgroundWork::Mode;

// Where and how often its slices and finish ran.
struct Record {
    int slices = 0;
    int finishes = 0;
    bool sliceOnMainThread = false;
    bool finishOffMainThread = false;
    // Stays -1 until Finish runs, so it can't be mistaken for a finish that saw no slices.
    int slicesSeenByFinish = -1;
};

class CountingJob final : public Engine::BackgroundJob {
public:
    CountingJob(std::shared_ptr<Record> record, int slices, bool throws = false)
        : record_(std::move(record)), slices_(slices), throws_(throws) {}
    bool Step() override {
        if (Engine::MainThread::IsMainThread()) record_->sliceOnMainThread = true;
        // Thrown before the count goes up, so a throwing job fails on its first slice.
        if (throws_) throw std::runtime_error("slice broke");
        // True asks for another slice. With slices_ at 50, the 50th call compares 50 < 50 and
        // returns false, so exactly 50 slices run.
        return ++record_->slices < slices_;
    }
    void Finish() override {
        if (!Engine::MainThread::IsMainThread()) record_->finishOffMainThread = true;
        record_->slicesSeenByFinish = record_->slices;
        ++record_->finishes;
    }

private:
    std::shared_ptr<Record> record_;
    int slices_;
    bool throws_;
};

// Drains the main-thread queue as frames do until `done` or a generous time is up.
template <typename Done>
bool DrainUntil(Done done) {
    // The limit turns a job that never finishes into a failed test instead of a hang.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        Engine::MainThread::Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class BackgroundWorkTest : public ::testing::TestWithParam<Mode> {
protected:
    BackgroundWorkTest() {
        Engine::MainThread::BindToCurrentThread();
        BackgroundWork::mode(GetParam());
    }
    ~BackgroundWorkTest() override {
        // Outstanding jobs are completed before the mode goes back to its default, and the queue
        // is cleared last, so no queued finish reaches the next test.
        BackgroundWork::CompleteAll();
        BackgroundWork::mode(Mode::WorkerThread);
        Engine::MainThread::Clear();
    }
};

TEST_P(BackgroundWorkTest, EverySliceRunsThenTheFinishOnceOnTheMainThread) {
    auto record = std::make_shared<Record>();
    const auto task = BackgroundWork::Start(std::make_unique<CountingJob>(record, 50));
    // Holds even if the worker is already through, because this thread has not drained the queue
    // yet.
    EXPECT_EQ(record->finishes, 0) << "starting never finishes at once";
    ASSERT_TRUE(DrainUntil([&] { return task->Finished(); }));
    Engine::MainThread::Drain();
    EXPECT_EQ(record->finishes, 1);
    EXPECT_EQ(record->slicesSeenByFinish, 50) << "the finish sees all the work";
    EXPECT_FALSE(record->finishOffMainThread);
    // Slices touch the main thread in MainThreadSlices mode and must stay off it in WorkerThread
    // mode.
    EXPECT_EQ(record->sliceOnMainThread, GetParam() == Mode::MainThreadSlices);
}

TEST_P(BackgroundWorkTest, CompleteHandsTheResultOverAtOnceAndTheQueuedFinishDoesNothingMore) {
    std::vector<std::shared_ptr<Record>> records;
    std::vector<std::shared_ptr<Engine::BackgroundTask>> tasks;
    for (int i = 0; i < 4; ++i) {
        records.push_back(std::make_shared<Record>());
        tasks.push_back(BackgroundWork::Start(std::make_unique<CountingJob>(records.back(), 2000)));
    }
    // The last job started is completed first, with three others ahead of it; it must still return
    // with all 2000 slices done.
    tasks.back()->Complete();
    EXPECT_TRUE(tasks.back()->Finished());
    EXPECT_EQ(records.back()->finishes, 1);
    EXPECT_EQ(records.back()->slicesSeenByFinish, 2000);
    BackgroundWork::CompleteAll();
    for (const auto& record : records) EXPECT_EQ(record->finishes, 1);
    // The condition drains the queue itself and ends once a drain has nothing to run. Finishes
    // still queued for completed jobs pass through here and must leave the counts at 1.
    ASSERT_TRUE(DrainUntil([] { return Engine::MainThread::Drain() == 0; }));
    for (const auto& record : records) EXPECT_EQ(record->finishes, 1) << "finished exactly once";
}

TEST_P(BackgroundWorkTest, ASliceThatThrowsIsReportedOnTheMainThreadAndNeverFinishes) {
    auto record = std::make_shared<Record>();
    Engine::LogCapture log;
    const auto task = BackgroundWork::Start(std::make_unique<CountingJob>(record, 5, true));
    // Nobody waits on this task, so the log is where its error shows up.
    ASSERT_TRUE(DrainUntil([&] { return log.Contains("slice broke"); }));
    EXPECT_EQ(record->finishes, 0);
    auto again = std::make_shared<Record>();
    const auto other = BackgroundWork::Start(std::make_unique<CountingJob>(again, 5, true));
    // No drain happens between Start and Complete, so the exception goes to the caller rather than
    // through the queue.
    EXPECT_THROW(other->Complete(), std::runtime_error) << "a caller waiting for the result hears why";
}

INSTANTIATE_TEST_SUITE_P(BothRunners, BackgroundWorkTest,
                         ::testing::Values(Mode::WorkerThread, Mode::MainThreadSlices),
                         [](const ::testing::TestParamInfo<Mode>& run) {
                             return run.param == Mode::WorkerThread ? "WorkerThread" : "MainThreadSlices";
                         });

}  // namespace
