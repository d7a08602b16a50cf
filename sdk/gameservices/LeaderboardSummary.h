#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sdk/gameservices/LeaderboardScore.h"

namespace Platform {

// The standings a leaderboard screen shows.
struct LeaderboardSummary {
    static constexpr std::size_t bestCount = 10;
    static constexpr std::size_t recentCount = 30;
    // The courses whose bests are shown, the first by name: the game rides four.
    static constexpr std::size_t contextCount = 64;

    std::vector<LeaderboardScore> best;            // the ten best, best first
    std::vector<LeaderboardScore> bestPerContext;  // the best of each context (contextCount), by name
    std::vector<LeaderboardScore> bestToday;       // the same among the runs started today (UTC)
    std::vector<LeaderboardScore> recent;          // the last thirty runs, oldest first

    // Counts `run` in where it belongs, as if the leaderboard held it: a run already shown (the same
    // id) keeps its higher score. "Today" is the UTC day of `nowMs`.
    void Include(const LeaderboardScore& run, std::int64_t nowMs);
    // The start of the UTC day of `ms`, in milliseconds since 1970.
    [[nodiscard]] static std::int64_t DayStart(std::int64_t ms);
    static constexpr std::int64_t dayMs = 24LL * 60 * 60 * 1000;
};

}  // namespace Platform
