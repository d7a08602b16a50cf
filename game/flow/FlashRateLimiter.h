#pragma once

#include <deque>

namespace Halvex::Spiralrun {

// Lets at most three screen flashes through in any one second of real time: rapid flashing is
// what hurts photosensitive players, whatever the game asks for.
class FlashRateLimiter {
public:
    static constexpr int maxFlashes = 3;
    static constexpr double windowSeconds = 1.0;

    // Whether a flash at `now` (seconds of real time) may show; one that may is counted.
    [[nodiscard]] bool TryFlash(double now);

private:
    std::deque<double> shown_;
};

}  // namespace Halvex::Spiralrun
