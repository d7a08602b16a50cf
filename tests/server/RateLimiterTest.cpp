/*
 * Drives a rate limiter with a clock stepped by hand, so waits are exact and no real time passes.
 */
#include <gtest/gtest.h>

#include "server/RateLimiter.h"
#include "tests/server/SteppedClock.h"

namespace {

TEST(RateLimiterTest, ABurstThenOnePerIntervalEachKeyApart) {
    Testing::SteppedClock clock(1000000);
    Server::RateLimiter limiter(clock, 3, 2000);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.Take("a"), 0) << i;
    EXPECT_EQ(limiter.Take("a"), 2) << "come back in 2 s";
    EXPECT_EQ(limiter.Take("b"), 0) << "another key has its own bucket";
    // Two steps of 1000 ms make one 2000 ms interval; the refused Take between them costs nothing.
    clock.Step(1000);
    EXPECT_EQ(limiter.Take("a"), 1) << "half refilled: 1 s more";
    clock.Step(1000);
    EXPECT_EQ(limiter.Take("a"), 0);
    EXPECT_EQ(limiter.Take("a"), 2);
    // Time for 30 refills, yet only 3 are kept.
    clock.Step(60000);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.Take("a"), 0) << "refilled to the burst, no more";
    EXPECT_GT(limiter.Take("a"), 0);
}

}  // namespace
