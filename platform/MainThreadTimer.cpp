/*
 * Keeps delayed work in a list that one worker thread watches, handing each item to the main
 * thread when it is due. The mutex guards the list and the change counter.
 */
#include "platform/MainThreadTimer.h"

#include <algorithm>

#include "engine/core/MainThread.h"

namespace Platform {

MainThreadTimer::MainThreadTimer() : worker_([this](const std::stop_token& stop) { Run(stop); }) {}

MainThreadTimer::~MainThreadTimer() {
    // The stop request also ends a wait in Run; the jthread member then joins as it is destroyed,
    // before the members declared above it.
    worker_.request_stop();
    wake_.notify_all();
}

void MainThreadTimer::PostAfter(double seconds, std::function<void()> work) {
    if (seconds <= 0) {
        Engine::MainThread::Post(std::move(work));
        return;
    }
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    {
        std::lock_guard lock(mutex_);
        pending_.push_back({due, std::move(work)});
        ++changes_;
    }
    wake_.notify_all();
}

void MainThreadTimer::Run(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (pending_.empty()) {
            wake_.wait(lock, stop, [this] { return !pending_.empty(); });
            continue;
        }
        auto next = std::min_element(pending_.begin(), pending_.end(),
                                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
        if (next->due > Clock::now()) {
            // Wakes early when work is added: it may be due sooner.
            const auto due = next->due;
            // Waiting releases the lock, and a push_back meanwhile may move the elements, so the
            // due time is copied and the search starts afresh afterwards.
            const auto seen = changes_;
            wake_.wait_until(lock, stop, due, [this, seen] { return changes_ != seen; });
            continue;
        }
        Engine::MainThread::Post(std::move(next->work));
        pending_.erase(next);
    }
}

}  // namespace Platform
