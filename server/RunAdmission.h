#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "game/replay/Replay.h"

namespace Server {

// What a submitted replay must be before it is queued for its re-simulation: a run a player steered,
// of the server's simulation, on a course the server ranks (the daily course of a date within 14 hours
// of the server's time, for the time zones, or a listed seeded course), started on the tube's wall.
class RunAdmission {
public:
    // An hour of play: a longer run would hold a worker for minutes.
    static constexpr std::size_t maxSteps = 50 * 3600;
    static constexpr std::int64_t dailyReachMs = 14LL * 3600 * 1000;

    RunAdmission(std::string simulation, std::set<std::uint64_t> seededCourses);

    // The board the run goes on ("daily/2026-03-01", "seeded/5/hard"), or empty with `problem` saying why
    // it is refused.
    [[nodiscard]] std::string BoardOf(const Halvex::Spiralrun::Replay& run, std::int64_t nowMs,
                                      std::string& problem) const;
    // The id of what the run did: its course, start and steering. A copy of a run, whatever else
    // its file holds, has the same id. 32 hex digits.
    [[nodiscard]] static std::string RunKey(const Halvex::Spiralrun::Replay& run);

    [[nodiscard]] const std::string& Simulation() const { return simulation_; }

private:
    [[nodiscard]] std::string CourseProblem(const Halvex::Spiralrun::Course& course,
                                            std::int64_t nowMs) const;

    std::string simulation_;
    std::set<std::uint64_t> seededCourses_;
};

}  // namespace Server
