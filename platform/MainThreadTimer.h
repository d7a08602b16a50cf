#pragma once

#include <chrono>
#include <stop_token>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

// Posts work to the main thread after a delay of real time, from one worker thread. Work still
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
    using Clock = std::chrono::steady_clock;
    struct Pending {
        Clock::time_point due;
        std::function<void()> work;
    };
    void Run(const std::stop_token& stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::vector<Pending> pending_;
    unsigned long changes_ = 0;
    std::jthread worker_;
};

}  // namespace Platform
