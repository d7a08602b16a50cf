#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace Platform {

// Posts work to the main thread once the engine's real-time clock (Time::realtimeAsDouble) has
// moved on by a delay. The work becomes due at the start of a frame, so a run whose clock is stepped
// exactly (headless, tests) gets it on the same frame every time. PostAfter may be called from any
// thread; from another thread the delay counts from the start of the next frame. Work still
// waiting when the timer is destroyed is dropped.
class MainThreadTimer {
public:
    MainThreadTimer();
    ~MainThreadTimer();
    MainThreadTimer(const MainThreadTimer&) = delete;
    MainThreadTimer& operator=(const MainThreadTimer&) = delete;

    // A delay of zero or less posts at once.
    void PostAfter(double seconds, std::function<void()> work);

private:
    struct Pending {
        std::optional<double> due;  // engine real time; unset until the main thread has read the clock
        double delay;
        std::uint64_t order;  // keeps work due at the same time in the order it was posted
        std::function<void()> work;
    };
    // Runs on the main thread at each frame start: posts the work that is due.
    void PostDue();

    std::mutex mutex_;
    std::vector<Pending> pending_;
    std::uint64_t posted_ = 0;
    int pump_;
};

}  // namespace Platform
