/*
 * Checks the shared Random functions and the separate RandomGenerator, both for repeatable draws
 * and for their spread. Tests of the shared generator seed it first, so the sampled counts are the
 * same on each run and the tolerances do not fail by chance. Range limits are checked draw by
 * draw, while the spread is judged from counts and sums afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/RandomGenerator.h"

namespace Engine {
namespace {

// A mixed run of every kind of draw, to compare generators.
std::vector<float> Draws(std::uint64_t seed) {
    // Resets the state that all users of Random share, so two calls with one seed can be compared
    // even though they run one after the other.
    Random::InitState(seed);
    std::vector<float> draws;
    for (int i = 0; i < 50; ++i) {
        draws.push_back(static_cast<float>(Random::Range(-100, 100)));
        draws.push_back(Random::Range(-2.0f, 3.0f));
        draws.push_back(Random::value());
        const Vector3 point = Random::insideUnitSphere();
        draws.insert(draws.end(), {point.x, point.y, point.z});
    }
    return draws;
}

TEST(RandomSeedTest, SameSeedRepeatsAndOtherSeedsDiffer) {
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_EQ(Draws(0), Draws(0));
    EXPECT_NE(Draws(42), Draws(43));
    EXPECT_NE(Draws(0), Draws(1));
}

TEST(RandomIntRangeTest, StaysInsideTheHalfOpenRangeAndReachesEveryValue) {
    Random::InitState(7);
    struct Case {
        int min;
        int max;
    };
    for (const Case& c : {Case{0, 6}, Case{-3, 2}, Case{10, 11}, Case{-1000, 1000}}) {
        std::map<int, int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int n = Random::Range(c.min, c.max);
            ASSERT_GE(n, c.min);
            ASSERT_LT(n, c.max);
            ++seen[n];
        }
        // Only narrow ranges get enough draws per value. For 0 to 6 each value is due 20000 / 6 =
        // 3333 draws and may miss that by 833. The range of 2000 values would get about ten each,
        // so only its limits are checked.
        if (c.max - c.min <= 6) {
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min)) << c.min << ".." << c.max;
            // Every face of a die within a quarter of its fair share.
            for (auto [value, count] : seen)
                EXPECT_NEAR(count, 20000 / (c.max - c.min), 20000 / (c.max - c.min) / 4);
        }
    }
}

TEST(RandomIntRangeTest, EmptyOrReversedRangeGivesMinAndExtremesDoNotOverflow) {
    Random::InitState(3);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // The upper end is exclusive, so equal or reversed ends leave no value to draw, and the first
    // argument comes back.
    EXPECT_EQ(Random::Range(5, 4), 5);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // The distance between these ends does not fit in an int. Seeing both signs shows that the
        // draws did not collapse to one side.
        const int n = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(n, INT_MAX);
        sawNegative |= n < 0;
        sawPositive |= n > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomFloatRangeTest, StaysInsideTheClosedRangeEitherWayRound) {
    Random::InitState(11);
    struct Case {
        float a;
        float b;
    };
    // Covers reversed ends and a range of one value. The last range is 6e38 wide, more than the
    // largest float of about 3.4e38, so the difference of its ends cannot be held in a float.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{-2.5f, 7.0f}, Case{3.0f, -3.0f}, Case{1.0f, 1.0f},
                          Case{-3.0e38f, 3.0e38f}}) {
        const float low = std::min(c.a, c.b);
        const float high = std::max(c.a, c.b);
        // Each starts at the opposite end, so the first draw replaces it or equals it.
        float smallest = high;
        float largest = low;
        for (int i = 0; i < 20000; ++i) {
            const float x = Random::Range(c.a, c.b);
            ASSERT_GE(x, low);
            ASSERT_LE(x, high);
            smallest = std::min(smallest, x);
            largest = std::max(largest, x);
        }
        // The draws spread over the whole range, not a corner of it.
        EXPECT_LE(smallest, low + (high - low) * 0.01f) << c.a << ".." << c.b;
        EXPECT_GE(largest, high - (high - low) * 0.01f) << c.a << ".." << c.b;
    }
}

TEST(RandomValueTest, UniformOverZeroToOne) {
    Random::InitState(5);
    constexpr int draws = 40000;
    std::vector<int> tenths(10);
    double sum = 0;
    for (int i = 0; i < draws; ++i) {
        const float x = Random::value();
        ASSERT_GE(x, 0.0f);
        ASSERT_LE(x, 1.0f);
        sum += x;
        // A draw of exactly 1 is allowed and would give index 10, so it is counted in the last
        // tenth.
        ++tenths[std::min(9, static_cast<int>(x * 10))];
    }
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
    // Each tenth is due 4000 draws and may miss that by 1000.
    for (int count : tenths) EXPECT_NEAR(count, draws / 10, draws / 40);
}

TEST(RandomInsideUnitSphereTest, UniformOverTheBallsVolume) {
    Random::InitState(9);
    constexpr int draws = 40000;
    int innerHalf = 0;
    Vector3 sum(0.0f);
    float farthest = 0.0f;
    for (int i = 0; i < draws; ++i) {
        const Vector3 p = Random::insideUnitSphere();
        const float length = glm::length(p);
        // The small margin allows for rounding in the length of a point on the surface.
        ASSERT_LE(length, 1.0f + 1e-6f);
        farthest = std::max(farthest, length);
        innerHalf += length < 0.5f ? 1 : 0;
        sum += p;
    }
    // Uniform in volume puts an eighth inside half the radius (a uniform radius would put half there).
    EXPECT_NEAR(static_cast<double>(innerHalf) / draws, 0.125, 0.01);
    EXPECT_GT(farthest, 0.99f);
    // The sphere is centred on the origin, so a mean away from zero would show draws leaning to
    // one side.
    EXPECT_NEAR(sum.x / draws, 0.0f, 0.01f);
    EXPECT_NEAR(sum.y / draws, 0.0f, 0.01f);
    EXPECT_NEAR(sum.z / draws, 0.0f, 0.01f);
}

// A stream of its own repeats its draws whatever the shared generator hands out in between.
TEST(RandomGeneratorTest, AStreamRepeatsRegardlessOfDrawsFromTheSharedGenerator) {
    RandomGenerator quiet(9);
    std::vector<int> alone;
    for (int i = 0; i < 40; ++i) alone.push_back(quiet.Range(0, 1000));
    RandomGenerator busy(9);
    std::vector<int> interleaved;
    for (int i = 0; i < 40; ++i) {
        // Takes 0, 1 or 2 shared draws in turn, so a stream that used the shared state would drift
        // from the undisturbed one.
        for (int j = 0; j < i % 3; ++j) (void)Random::insideUnitSphere();
        interleaved.push_back(busy.Range(0, 1000));
    }
    EXPECT_EQ(alone, interleaved);
    Random::InitState(9);
    EXPECT_EQ(Random::Range(0, 1000), RandomGenerator(9).Range(0, 1000)) << "the shared one is the same kind";
}

}  // namespace
}  // namespace Engine
