/*
 * Checks the properties of two-dimensional Perlin noise rather than exact values: it repeats,
 * stays near the range from 0 to 1, changes smoothly and copes with extreme input. ForGrid feeds
 * sample points to small lambdas that gather extremes or counts, which are judged after the sweep.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Noise.h"

namespace Engine {
namespace {

// Sample points over a stretch that crosses many cells, negative coordinates included.
template <typename Visit>
void ForGrid(float from, float to, float step, Visit visit) {
    // The step must be positive and large enough to change x, or the loop would not end.
    for (float x = from; x <= to; x += step) {
        for (float y = from; y <= to; y += step) visit(x, y);
    }
}

TEST(NoisePerlinTest, SameInputSameOutput) {
    ForGrid(-20.0f, 20.0f, 0.73f,
            [](float x, float y) { ASSERT_EQ(Noise::Perlin(x, y), Noise::Perlin(x, y)); });
}

TEST(NoisePerlinTest, HalfAtEveryLatticePoint) {
    // Gradient noise is zero where both coordinates are whole numbers, and zero maps to the middle
    // of the output range, 0.5.
    for (auto [x, y] : {std::pair{0.0f, 0.0f},
                        {1.0f, 0.0f},
                        {0.0f, 1.0f},
                        {-1.0f, -1.0f},
                        {17.0f, -3.0f},
                        {255.0f, 256.0f},
                        {-300.0f, 1000.0f}}) {
        EXPECT_NEAR(Noise::Perlin(x, y), 0.5f, 1e-6f) << x << "," << y;
    }
}

TEST(NoisePerlinTest, StaysAboutZeroToOneAndUsesMostOfIt) {
    float lowest = 1.0f;
    float highest = 0.0f;
    // The step is no simple fraction of a cell, so most samples fall between the lattice points,
    // where the value is not fixed at 0.5.
    ForGrid(-40.0f, 40.0f, 0.137f, [&](float x, float y) {
        const float n = Noise::Perlin(x, y);
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
    });
    EXPECT_GE(lowest, -0.05f);
    EXPECT_LE(highest, 1.05f);
    // Without this pair of checks a function that returned 0.5 everywhere would pass.
    EXPECT_LT(lowest, 0.25f);
    EXPECT_GT(highest, 0.75f);
}

TEST(NoisePerlinTest, SmallStepGivesSmallChangeAcrossCellBorders) {
    constexpr float step = 1e-3f;
    float steepest = 0.0f;
    ForGrid(-6.0f, 6.0f, 0.0371f, [&](float x, float y) {
        const float here = Noise::Perlin(x, y);
        steepest = std::max({steepest, std::abs(Noise::Perlin(x + step, y) - here),
                             std::abs(Noise::Perlin(x, y + step) - here)});
    });
    // Right at the borders, where a wrong floor or fade would jump.
    for (float border = -5.0f; border <= 5.0f; border += 1.0f) {
        for (float other : {-2.3f, 0.4f, 3.9f}) {
            // Compares a point just below a whole number with the number itself, so the two
            // samples lie in neighbouring cells.
            steepest = std::max(
                {steepest, std::abs(Noise::Perlin(border - step, other) - Noise::Perlin(border, other)),
                 std::abs(Noise::Perlin(other, border - step) - Noise::Perlin(other, border))});
        }
    }
    // A change of 0.005 over a step of 0.001 means a slope of at most 5 per unit.
    EXPECT_LT(steepest, 0.005f);
}

TEST(NoisePerlinTest, VariesAlongBothAxesWithoutRepeatingEachCell) {
    int differentAlongX = 0;
    int differentAlongY = 0;
    int differentNextCell = 0;
    ForGrid(-8.0f, 8.0f, 0.31f, [&](float x, float y) {
        const float here = Noise::Perlin(x, y);
        differentAlongX += std::abs(Noise::Perlin(x + 0.5f, y) - here) > 0.01f ? 1 : 0;
        differentAlongY += std::abs(Noise::Perlin(x, y + 0.5f) - here) > 0.01f ? 1 : 0;
        differentNextCell += std::abs(Noise::Perlin(x + 1.0f, y) - here) > 0.01f ? 1 : 0;
    });
    // The grid has 52 values on each axis, or 2704 points, so well over a third must differ.
    EXPECT_GT(differentAlongX, 1000);
    EXPECT_GT(differentAlongY, 1000);
    EXPECT_GT(differentNextCell, 1000);
}

TEST(NoisePerlinTest, OddInputsStayFinite) {
    // Values such as 1e30 are too large for an int, and infinity and NaN have no cell at all, so a
    // plain conversion to a cell index would not do.
    for (auto [x, y] :
         {std::pair{1e30f, 3.5f}, {-1e30f, -1e30f}, {INFINITY, 0.0f}, {NAN, 1.0f}, {0.25f, -INFINITY}}) {
        const float n = Noise::Perlin(x, y);
        EXPECT_TRUE(std::isfinite(n)) << x << "," << y;
        EXPECT_GE(n, -0.05f);
        EXPECT_LE(n, 1.05f);
    }
}

}  // namespace
}  // namespace Engine
