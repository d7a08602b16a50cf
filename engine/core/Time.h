#pragma once

#include <cstdint>

namespace Engine {

// Frame time as the game sees it. Scaled values stop at time scale 0; unscaled ones follow real time.
// Inside a physics tick deltaTime equals fixedDeltaTime.
class Time {
public:
    [[nodiscard]] static float deltaTime();
    [[nodiscard]] static float unscaledDeltaTime();
    [[nodiscard]] static float time();
    [[nodiscard]] static double timeAsDouble();
    [[nodiscard]] static float unscaledTime();
    [[nodiscard]] static float realtimeSinceStartup();
    [[nodiscard]] static double realtimeAsDouble();
    [[nodiscard]] static float timeScale();
    static void timeScale(float value);
    [[nodiscard]] static float fixedDeltaTime();
    static void fixedDeltaTime(float value);
    [[nodiscard]] static float maximumDeltaTime();
    static void maximumDeltaTime(float value);
    // Drops the time gathered toward the next fixed step, so the steps that follow fall on the same
    // frames whatever ran before: a run that must play again step for step starts with this.
    static void RestartFixedSteps();
    [[nodiscard]] static std::int64_t frameCount();
    [[nodiscard]] static bool inFixedTimeStep();
};

}  // namespace Engine
