#pragma once

namespace Engine {

// Where the frame loop reads real time from; tests and the headless runner inject a manual one.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary start.
    [[nodiscard]] virtual double Now() = 0;
};

}  // namespace Engine
