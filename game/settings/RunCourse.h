#pragma once

#include <cstdint>
#include <string>

namespace Halvex::Spiralrun {

// The course of the current run as the leaderboard files it: the difficulty's name, or `daily` for
// today's course. A start chooses the course, then begins the run, which stamps it with its start.
class RunCourse {
public:
    static constexpr const char* easy = "easy";
    static constexpr const char* medium = "medium";
    static constexpr const char* hard = "hard";
    static constexpr const char* daily = "daily";

    RunCourse() = delete;

    static void Choose(std::string label);
    [[nodiscard]] static const std::string& Label();
    // The chosen course's run starts now, named by `runId` (its replay's id, as text).
    static void Begin(std::string runId);
    // When the current run began, in milliseconds since 1970 (UTC); a later run always gets a later
    // stamp, so each run is named by it.
    [[nodiscard]] static std::int64_t StartedMs();
    // The current run's id: it names the run's leaderboard row.
    [[nodiscard]] static const std::string& RunId();
};

}  // namespace Halvex::Spiralrun
