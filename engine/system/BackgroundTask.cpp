/*
 * Moves one job through its stages under a mutex: waiting, working, worked, finished, or
 * abandoned. The slices themselves run unlocked, so asking for the state or abandoning never waits
 * for a slice.
 */
#include "engine/system/BackgroundTask.h"

#include <utility>

#include "engine/system/BackgroundJob.h"

namespace Engine {

BackgroundTask::BackgroundTask(std::unique_ptr<BackgroundJob> job) : job_(std::move(job)) {}

BackgroundTask::~BackgroundTask() = default;

bool BackgroundTask::Finished() const {
    std::lock_guard lock(mutex_);
    return stage_ == Stage::Finished;
}

bool BackgroundTask::Claim() {
    std::lock_guard lock(mutex_);
    if (stage_ != Stage::Waiting) return false;
    stage_ = Stage::Working;
    return true;
}

bool BackgroundTask::Step() {
    {
        std::lock_guard lock(mutex_);
        // Waiting is allowed too, since the slice runner steps without claiming; Complete can then
        // still claim a half-done job and do the rest.
        if (stage_ != Stage::Waiting && stage_ != Stage::Working) return false;
    }
    bool more = false;
    try {
        more = job_->Step();
    } catch (...) {
        // Thrown again by the finish, on the main thread, where it can be reported.
        error_ = std::current_exception();
    }
    if (more) return true;
    {
        std::lock_guard lock(mutex_);
        // A task abandoned during the slice stays abandoned. The error needs no lock, as it is
        // stored before this change and read only after it is seen.
        if (stage_ == Stage::Waiting || stage_ == Stage::Working) stage_ = Stage::Worked;
    }
    worked_.notify_all();
    return false;
}

void BackgroundTask::Abandon() {
    {
        std::lock_guard lock(mutex_);
        if (stage_ != Stage::Finished) stage_ = Stage::Abandoned;
    }
    worked_.notify_all();
}

void BackgroundTask::FinishOnMainThread() {
    {
        std::lock_guard lock(mutex_);
        if (stage_ != Stage::Worked) return;
        // Set before the finish runs, so a nested or later call cannot run it twice.
        stage_ = Stage::Finished;
    }
    if (error_) std::rethrow_exception(error_);
    job_->Finish();
}

void BackgroundTask::Complete() {
    if (Claim()) {
        while (Step()) {
        }
    } else {
        std::unique_lock lock(mutex_);
        worked_.wait(lock, [this] { return stage_ != Stage::Working; });
    }
    FinishOnMainThread();
}

}  // namespace Engine
