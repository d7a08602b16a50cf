/*
 * Produces a repeatable stream of random numbers from four 64-bit state words. Seed fills the
 * words, Next advances them, and the integer, float and sphere draws all reach Next through Below.
 * Rejected draws also advance the stream, so one call can consume several steps.
 */
#include "engine/core/RandomGenerator.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Engine {

namespace {

std::uint64_t RotateLeft(std::uint64_t x, int k) {
    // k has to be from 1 to 63, since shifting by 64 is undefined.
    return (x << k) | (x >> (64 - k));
}

// 2^24 + 1 evenly spaced steps, so both 0 and 1 can come out and every step is exact in a float.
constexpr std::uint64_t unitSteps = 1U << 24;

}  // namespace

RandomGenerator::RandomGenerator() {
    Seed((std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}());
}

void RandomGenerator::Seed(std::uint64_t seed) {
    // splitmix64 spreads any seed (0 included) over the whole state.
    for (auto& word : state_) {
        seed += 0x9e3779b97f4a7c15ULL;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        word = z ^ (z >> 31);
    }
}

std::uint64_t RandomGenerator::Next() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    // Saved now because state_[1] changes before this is mixed in.
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

std::uint64_t RandomGenerator::Below(std::uint64_t bound) {
    const std::uint64_t threshold = (0 - bound) % bound;
    while (true) {
        // With 32 random bits the product fits in 64 as long as bound is at most 2^32. For x = 3 *
        // 2^30 and bound 10 it is 7.5 * 2^32, so 7 comes out.
        const std::uint64_t x = Next() >> 32;
        const std::uint64_t product = x * bound;
        if ((product & 0xffffffffULL) >= threshold) return product >> 32;
    }
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, because the distance from a large negative min to a large max overflows int.
    // Range(-2, 3) has width 5 and yields -2 to 2.
    const auto width = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Below(width)));
}

float RandomGenerator::Range(float min, float max) {
    const float t = value();
    const float result = std::lerp(min, max, t);
    // The limits are sorted, so a reversed pair such as (1, -1) also works.
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

float RandomGenerator::value() {
    return static_cast<float>(Below(unitSteps + 1)) / static_cast<float>(unitSteps);
}

Vector3 RandomGenerator::insideUnitSphere() {
    // Rejection from the enclosing cube keeps the density uniform over the ball's volume.
    while (true) {
        const Vector3 point(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // The ball fills about 52% of the cube, so a point takes about two tries on average.
        if (glm::dot(point, point) <= 1.0f) return point;
    }
}

}  // namespace Engine
