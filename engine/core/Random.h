#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

// The game's random numbers: one shared, seedable generator on the main thread.
class Random {
public:
    static void InitState(std::uint64_t seed);
    // Integer in [min, max), min when the range is empty.
    [[nodiscard]] static int Range(int min, int max);
    // Float in [min, max].
    [[nodiscard]] static float Range(float min, float max);
    // Float in [0, 1].
    [[nodiscard]] static float value();
    [[nodiscard]] static Vector3 insideUnitSphere();
};

}  // namespace Engine
