#pragma once

#include "engine/core/Clock.h"

namespace Engine {

// A clock that moves only when told: exact frame durations for tests and headless runs.
class ManualClock final : public Clock {
public:
    double Now() override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

}  // namespace Engine
