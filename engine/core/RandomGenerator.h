#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

// One seedable stream of random numbers (xoshiro256**). Random draws from a shared one; a part of
// the game that must repeat exactly, whatever else draws meanwhile, keeps a stream of its own.
class RandomGenerator {
public:
    // Seeded from the machine's entropy.
    RandomGenerator();
    explicit RandomGenerator(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed);
    // Integer in [min, max), min when the range is empty.
    [[nodiscard]] int Range(int min, int max);
    // Float in [min, max].
    [[nodiscard]] float Range(float min, float max);
    // Float in [0, 1].
    [[nodiscard]] float value();
    [[nodiscard]] Vector3 insideUnitSphere();
    [[nodiscard]] std::uint64_t Next();

private:
    // Uniform in [0, bound) without modulo bias (Lemire's multiply-and-reject).
    [[nodiscard]] std::uint64_t Below(std::uint64_t bound);

    std::array<std::uint64_t, 4> state_{};
};

}  // namespace Engine
