#pragma once

#include <atomic>

#include "server/Clock.h"

namespace Testing {

// The server's clock in a test: it stands still until the test steps it.
class SteppedClock final : public Server::Clock {
public:
    explicit SteppedClock(std::int64_t startMs) : nowMs_(startMs) {}
    [[nodiscard]] std::int64_t NowMs() const override { return nowMs_.load(); }
    void Step(std::int64_t ms) { nowMs_ += ms; }

private:
    std::atomic<std::int64_t> nowMs_;
};

}  // namespace Testing
