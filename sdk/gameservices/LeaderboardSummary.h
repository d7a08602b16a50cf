#pragma once

#include <cstddef>
#include <vector>

#include "sdk/gameservices/LeaderboardScore.h"

namespace Platform {

// The standings a leaderboard screen shows.
struct LeaderboardSummary {
    static constexpr std::size_t bestCount = 10;
    static constexpr std::size_t recentCount = 30;

    std::vector<LeaderboardScore> best;            // the ten best, best first
    std::vector<LeaderboardScore> bestPerContext;  // the best of each context, by context name
    std::vector<LeaderboardScore> bestToday;       // the same among the runs started today (UTC)
    std::vector<LeaderboardScore> recent;          // the last thirty runs, oldest first
};

}  // namespace Platform
