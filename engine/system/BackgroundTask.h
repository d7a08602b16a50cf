#pragma once

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace Engine {

class BackgroundJob;

// One started job and how far it got. The work is done once, by whoever claims it first: the worker
// thread, the main thread's slices, or Complete.
class BackgroundTask {
public:
    explicit BackgroundTask(std::unique_ptr<BackgroundJob> job);
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // The finish has run: the result is handed over.
    [[nodiscard]] bool Finished() const;
    // Main thread: does (or waits for) the rest of the work, then finishes at once if that has not
    // happened yet. For a caller that cannot go on without the result.
    void Complete();

    // For the runners. Claims the work; false when someone else has it.
    bool Claim();
    // One slice, by the claimant or (on the main thread, unclaimed) by the slice runner; false once
    // the work is done.
    bool Step();
    // Stops after the current slice and never finishes (shutdown).
    void Abandon();
    // Main thread: runs the finish unless it already ran or the task was abandoned; a slice that
    // threw throws here instead.
    void FinishOnMainThread();

private:
    enum class Stage { Waiting, Working, Worked, Finished, Abandoned };

    std::unique_ptr<BackgroundJob> job_;
    mutable std::mutex mutex_;
    std::condition_variable worked_;
    Stage stage_ = Stage::Waiting;
    std::exception_ptr error_;
};

}  // namespace Engine
