/*
 * Reads the monotonic clock as seconds; only differences between two readings carry meaning.
 */
#pragma once

#include <chrono>

#include "engine/core/Clock.h"

namespace Engine {

// The real clock.
class SteadyClock final : public Clock {
public:
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

}  // namespace Engine
