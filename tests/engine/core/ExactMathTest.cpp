#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/ExactMath.h"

namespace Engine {
namespace {

// How many floats lie between the two (0: the same float).
std::int64_t UlpsApart(float a, float b) {
    const auto ordered = [](float f) {
        const auto bits = static_cast<std::int64_t>(std::bit_cast<std::int32_t>(f));
        return bits < 0 ? std::numeric_limits<std::int32_t>::min() - bits : bits;
    };
    return std::abs(ordered(a) - ordered(b));
}

// Against the double-precision library, rounded to float: within one float of it everywhere the
// game turns, from a fraction of a degree to the tube's far bends (thousands of radians).
TEST(ExactMathTest, SineAndCosineAreWithinOneFloatOfTheLibrary) {
    for (float x = -5000.0f; x <= 5000.0f; x += 0.37f) {
        ASSERT_LE(UlpsApart(ExactMath::Sin(x), static_cast<float>(std::sin(static_cast<double>(x)))), 1) << x;
        ASSERT_LE(UlpsApart(ExactMath::Cos(x), static_cast<float>(std::cos(static_cast<double>(x)))), 1) << x;
    }
    for (float x = -1e-3f; x <= 1e-3f; x += 1.7e-6f) {
        ASSERT_LE(UlpsApart(ExactMath::Sin(x), static_cast<float>(std::sin(static_cast<double>(x)))), 1) << x;
    }
}

TEST(ExactMathTest, ArcsAreWithinOneFloatOfTheLibrary) {
    for (float v = -1.0f; v <= 1.0f; v += 0.0013f) {
        ASSERT_LE(UlpsApart(ExactMath::Asin(v), static_cast<float>(std::asin(static_cast<double>(v)))), 1)
            << v;
    }
    for (float y = -3.0f; y <= 3.0f; y += 0.043f) {
        for (float x = -3.0f; x <= 3.0f; x += 0.041f) {
            const float library =
                static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
            ASSERT_LE(UlpsApart(ExactMath::Atan2(y, x), library), 1) << y << ", " << x;
        }
    }
}

struct Edge {
    float y;
    float x;
    float atan2;
};

// The axes, the signs of zero and infinities go to the quadrant the library gives.
TEST(ExactMathTest, Atan2TakesTheLibrarysQuadrantOnTheAxesAndAtInfinity) {
    const float pi = 3.14159265f;
    const float inf = std::numeric_limits<float>::infinity();
    for (const Edge& edge :
         {Edge{0, 1, 0}, Edge{0, -1, pi}, Edge{-0.0f, -1, -pi}, Edge{1, 0, pi / 2}, Edge{-1, 0, -pi / 2},
          Edge{0, 0, 0}, Edge{0, -0.0f, pi}, Edge{inf, inf, pi / 4}, Edge{-inf, -inf, -3 * pi / 4},
          Edge{1, inf, 0}, Edge{1, -inf, pi}, Edge{inf, 1, pi / 2}}) {
        EXPECT_LE(UlpsApart(ExactMath::Atan2(edge.y, edge.x), edge.atan2), 1) << edge.y << ", " << edge.x;
        EXPECT_EQ(std::signbit(ExactMath::Atan2(edge.y, edge.x)), std::signbit(edge.atan2))
            << edge.y << ", " << edge.x;
    }
}

TEST(ExactMathTest, NoNumberAndOutOfRangeGiveNoNumber) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float x : {inf, -inf, nan}) {
        EXPECT_TRUE(std::isnan(ExactMath::Sin(x))) << x;
        EXPECT_TRUE(std::isnan(ExactMath::Cos(x))) << x;
    }
    for (const float v : {1.0001f, -2.0f, nan}) EXPECT_TRUE(std::isnan(ExactMath::Asin(v))) << v;
    EXPECT_TRUE(std::isnan(ExactMath::Atan2(nan, 1)));
    EXPECT_TRUE(std::isnan(ExactMath::Atan2(1, nan)));
}

struct Golden {
    float (*function)(float);
    float argument;
    std::uint32_t bits;
};

// The bits every platform must give, as the browser's build gives them (checked there once by hand): a change
// to the series or the reduction, or a compiler fusing their steps, shows here before a replay stops
// matching.
TEST(ExactMathTest, GivesTheseBitsOnEveryPlatform) {
    for (const Golden& golden :
         {Golden{ExactMath::Sin, 1.0f, 0x3f576aa4}, Golden{ExactMath::Sin, 1234.5f, 0x3e14e299},
          Golden{ExactMath::Cos, 0.3f, 0x3f7490ef}, Golden{ExactMath::Cos, -77.7f, 0xbf2ae7a8},
          Golden{ExactMath::Asin, 0.7f, 0x3f468073}, Golden{ExactMath::Asin, -0.999f, 0xbfc35650}}) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(golden.function(golden.argument)), golden.bits)
            << std::hex << golden.argument;
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ExactMath::Atan2(-0.3f, -0.8f)), 0xc03219c1u);
}

}  // namespace
}  // namespace Engine
