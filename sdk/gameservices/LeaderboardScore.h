#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// One run on a leaderboard.
struct LeaderboardScore {
    std::int64_t score = 0;
    // What the score was made on, as the game names it (the course: a difficulty, or the daily one).
    std::string context;
    // When the run started, in milliseconds since 1970 (UTC).
    std::int64_t startedMs = 0;
    // The run's random id (32 hex digits). It names the run: a run submitted twice (continued after a
    // crash) keeps its higher score, and two games on one folder never take each other's rows. Empty
    // for a run known only by its start; the start names it then.
    std::string runId;
};

}  // namespace Platform
