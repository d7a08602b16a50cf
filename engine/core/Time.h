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
    [[nodiscard]] static std::int64_t frameCount();
    [[nodiscard]] static bool inFixedTimeStep();
};

}  // namespace Engine
