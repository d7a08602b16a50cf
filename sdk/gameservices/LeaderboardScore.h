#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// One run on a leaderboard.
struct LeaderboardScore {
    std::int64_t score = 0;
    // What the score was made on, as the game names it (the course: a difficulty, or the daily one).
    std::string context;
    // When the run started, in milliseconds since 1970 (UTC). It names the run: a run submitted twice
    // (continued after a crash) keeps its higher score.
    std::int64_t startedMs = 0;
};

}  // namespace Platform
