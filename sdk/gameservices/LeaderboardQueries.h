#pragma once

#include <array>

namespace Platform {

// The standings the local leaderboard reads, apart so that their plans can be checked: each reads a
// bounded part of an index (a few rows per course, a day's runs), never every run.
struct LeaderboardQueries {
    // The file's indexes; made when missing, so an older file gains them at its first open.
    static constexpr const char* createIndexes =
        "CREATE INDEX IF NOT EXISTS runs_by_score ON runs (score DESC, started); "
        "CREATE INDEX IF NOT EXISTS runs_by_start ON runs (started); "
        "CREATE INDEX IF NOT EXISTS runs_by_context ON runs (context, score DESC, started)";

    // ?1: how many.
    static constexpr const char* best =
        "SELECT score, context, started, run_id FROM runs ORDER BY score DESC, started ASC LIMIT ?1";
    // The courses are walked through the index one seek each, and each course's best is its first
    // entry there. ?1: at most how many courses.
    static constexpr const char* bestPerContext =
        "WITH RECURSIVE contexts(name) AS ("
        "SELECT (SELECT context FROM runs ORDER BY context LIMIT 1) "
        "UNION ALL SELECT (SELECT context FROM runs WHERE context > name ORDER BY context LIMIT 1) "
        "FROM contexts WHERE name IS NOT NULL LIMIT ?1) "
        "SELECT r.score, r.context, r.started, r.run_id FROM contexts JOIN runs r ON r.rowid = "
        "(SELECT rowid FROM runs WHERE context = contexts.name ORDER BY score DESC, started ASC LIMIT 1) "
        "ORDER BY r.context";
    // ?1, ?2: the day's first and next day's first millisecond.
    static constexpr const char* bestBetween =
        "SELECT max(score), context, started, run_id FROM runs WHERE started >= ?1 AND started < ?2 "
        "GROUP BY context ORDER BY context";
    // ?1: how many.
    static constexpr const char* recent =
        "SELECT score, context, started, run_id FROM runs ORDER BY started DESC LIMIT ?1";

    static constexpr std::array<const char*, 4> standings = {best, bestPerContext, bestBetween, recent};
};

}  // namespace Platform
