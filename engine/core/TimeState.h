#pragma once

#include <cstdint>

namespace Engine {

// The clock values behind Time, advanced by the runtime once per frame and per fixed step.
struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float frameDeltaTime = 0;  // deltaTime of the frame, restored after the fixed steps
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double fixedAccumulator = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;

    static TimeState& Current();
    void Reset() { *this = TimeState{}; }
    // Starts a frame that lasted `realSeconds`; returns how many fixed steps are due.
    int BeginFrame(double realSeconds);
    void BeginFixedStep();
    void EndFixedSteps();
};

}  // namespace Engine
