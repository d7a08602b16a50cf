#include "engine/core/TimeState.h"

#include <algorithm>

namespace Engine {

TimeState& TimeState::Current() {
    static TimeState state;
    return state;
}

int TimeState::BeginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    ++frameCount;
    realtime += realSeconds;
    unscaledDeltaTime = static_cast<float>(realSeconds);
    unscaledTime += std::min(realSeconds, static_cast<double>(maximumDeltaTime));
    // A stall never spirals: the frame's scaled time is capped.
    deltaTime = std::min(static_cast<float>(realSeconds) * timeScale, maximumDeltaTime);
    frameDeltaTime = deltaTime;
    time += deltaTime;
    if (timeScale <= 0) return 0;
    fixedAccumulator += deltaTime;
    int steps = 0;
    // A small tolerance keeps 0.02 s frames from losing a step to rounding.
    while (fixedAccumulator + 1e-7 >= fixedDeltaTime) {
        fixedAccumulator -= fixedDeltaTime;
        ++steps;
    }
    return steps;
}

void TimeState::BeginFixedStep() {
    inFixedStep = true;
    deltaTime = fixedDeltaTime;
}

void TimeState::EndFixedSteps() {
    inFixedStep = false;
    deltaTime = frameDeltaTime;
}

}  // namespace Engine
