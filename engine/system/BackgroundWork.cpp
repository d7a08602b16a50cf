/*
 * Starts background jobs and sees that their results are handed over on the main thread. Depending
 * on the mode, a task goes to one worker thread or to a queue that a main-thread pump works
 * through in short slices; both post the finish when the work is done. A list of weak references
 * remembers what was started, so that CompleteAll can bring it all to an end.
 */
#include "engine/system/BackgroundWork.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/system/BackgroundJob.h"
#include "engine/system/BackgroundTask.h"

namespace Engine {

namespace {

// Main-thread time a frame gives to slices when there is no worker thread.
constexpr auto sliceBudget = std::chrono::milliseconds(4);

void PostFinish(const std::shared_ptr<BackgroundTask>& task) {
    // The posted call shares ownership, so the task lives until its finish has run even if the
    // caller dropped it.
    MainThread::Post([task] { task->FinishOnMainThread(); });
}

// One thread, jobs in the order they were started (the first screen's come first).
class WorkerThread {
public:
    // The main-thread queue is made first, so it outlives this worker, which posts to it.
    WorkerThread() { (void)MainThread::IsMainThread(); }
    ~WorkerThread() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            // Abandoning before the join means at most the slice in progress is waited for, not
            // the whole queue.
            for (const auto& task : queue_) task->Abandon();
            if (current_) current_->Abandon();
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void Add(std::shared_ptr<BackgroundTask> task) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(task));
            // The thread starts with the first task, so a program that adds none never has one.
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }

private:
    void Run() {
        while (true) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                // Stopping goes before queued tasks, which have been abandoned by then.
                if (stopping_) return;
                // Only this thread changes current_, so it may read it unlocked below; the lock is
                // for the destructor, which reads it from another thread.
                current_ = std::move(queue_.front());
                queue_.pop_front();
            }
            // Fails when Complete took the task first. The finish is posted all the same and does
            // nothing if it already ran.
            if (current_->Claim()) {
                while (current_->Step()) {
                }
            }
            std::lock_guard lock(mutex_);
            // Checked under the lock that sets stopping_, so nothing is posted once shutdown has
            // begun.
            if (!stopping_) PostFinish(current_);
            current_.reset();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<BackgroundTask>> queue_;
    std::shared_ptr<BackgroundTask> current_;
    bool stopping_ = false;
    std::thread thread_;
};

// Slices on the main thread, run by a main-thread pump at the start of every drain.
class MainThreadSlices {
public:
    void Add(std::shared_ptr<BackgroundTask> task) {
        tasks_.push_back(std::move(task));
        // The pump is added once and stays, finding an empty queue when there is no work.
        if (pump_ == 0) pump_ = MainThread::AddPump([this] { RunSlices(); });
    }

private:
    void RunSlices() {
        const auto until = std::chrono::steady_clock::now() + sliceBudget;
        // The time is checked between slices, never within one. With slices of 3 ms, a second
        // starts at 3 ms and ends at 6, past the budget of 4; no third starts.
        while (!tasks_.empty() && std::chrono::steady_clock::now() < until) {
            std::shared_ptr<BackgroundTask>& task = tasks_.front();
            if (task->Step()) continue;
            // Posted from the pump, it runs in this same drain.
            PostFinish(task);
            // Last, because task refers to the front entry and posting copies it.
            tasks_.pop_front();
        }
    }

    std::deque<std::shared_ptr<BackgroundTask>> tasks_;
    int pump_ = 0;
};

constexpr BackgroundWork::Mode BuildMode() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return BackgroundWork::Mode::MainThreadSlices;
#else
    return BackgroundWork::Mode::WorkerThread;
#endif
}

// Has no lock: the worker thread does not touch it.
struct WorkState {
    BackgroundWork::Mode mode = BuildMode();
    std::vector<std::weak_ptr<BackgroundTask>> started;
};

WorkState& State() {
    static WorkState state;
    return state;
}

WorkerThread& Worker() {
    // Made on first use, so the slice mode starts no thread.
    static WorkerThread worker;
    return worker;
}

MainThreadSlices& Slices() {
    // Never destroyed: its pump may still be registered when statics go.
    static auto* slices = new MainThreadSlices;
    return *slices;
}

}  // namespace

std::shared_ptr<BackgroundTask> BackgroundWork::Start(std::unique_ptr<BackgroundJob> job) {
    auto task = std::make_shared<BackgroundTask>(std::move(job));
    WorkState& state = State();
    // Drops ended tasks on each start, so the list does not grow for as long as the program runs.
    std::erase_if(state.started, [](const std::weak_ptr<BackgroundTask>& entry) {
        const auto alive = entry.lock();
        return !alive || alive->Finished();
    });
    state.started.push_back(task);
    if (state.mode == Mode::WorkerThread) {
        Worker().Add(task);
    } else {
        Slices().Add(task);
    }
    return task;
}

BackgroundWork::Mode BackgroundWork::mode() {
    return State().mode;
}

void BackgroundWork::mode(Mode value) {
    // Affects later starts only; tasks already queued stay with their runner.
    State().mode = value;
}

void BackgroundWork::CompleteAll() {
    // Taken out first because a finish may start another job, which would change the list during
    // the loop. Such a job is not completed by this call.
    const std::vector<std::weak_ptr<BackgroundTask>> started = std::move(State().started);
    State().started.clear();
    for (const auto& entry : started) {
        if (const auto task = entry.lock()) task->Complete();
    }
}

}  // namespace Engine
