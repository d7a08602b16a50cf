#include "sdk/MainThreadTimer.h"

#include <algorithm>
#include <iterator>

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

namespace Platform {

namespace {
// Real time is a sum of frame durations: 120 frames of 1/60 s fall a hair short of 2 s, and a
// 2 s delay should still end on the 120th.
constexpr double timeTolerance = 1e-5;
}  // namespace

MainThreadTimer::MainThreadTimer() : pump_(Engine::MainThread::AddPump([this] { PostDue(); })) {}

MainThreadTimer::~MainThreadTimer() {
    Engine::MainThread::RemovePump(pump_);
}

void MainThreadTimer::PostAfter(double seconds, std::function<void()> work) {
    if (seconds <= 0) {
        Engine::MainThread::Post(std::move(work));
        return;
    }
    // The engine clock belongs to the main thread; other threads leave the reading to the next frame.
    std::optional<double> due;
    if (Engine::MainThread::IsMainThread()) due = Engine::Time::realtimeAsDouble() + seconds;
    std::lock_guard lock(mutex_);
    pending_.push_back({due, seconds, posted_++, std::move(work)});
}

void MainThreadTimer::PostDue() {
    const double now = Engine::Time::realtimeAsDouble();
    std::vector<Pending> due;
    {
        std::lock_guard lock(mutex_);
        for (Pending& pending : pending_) {
            if (!pending.due) pending.due = now + pending.delay;
        }
        const auto later = std::partition(pending_.begin(), pending_.end(), [now](const Pending& pending) {
            return *pending.due <= now + timeTolerance;
        });
        due.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(later));
        pending_.erase(pending_.begin(), later);
    }
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return *a.due != *b.due ? *a.due < *b.due : a.order < b.order;
    });
    for (Pending& pending : due) Engine::MainThread::Post(std::move(pending.work));
}

}  // namespace Platform
