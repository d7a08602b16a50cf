/*
 * Holds the label, start stamp and id of the current run in one process-wide record, kept in
 * memory only; a new Choose or Begin overwrites what the returned references show.
 */
#include "game/settings/RunCourse.h"

#include <algorithm>
#include <chrono>

namespace Halvex::Spiralrun {

namespace {

struct Course {
    std::string label = RunCourse::medium;
    std::int64_t startedMs = 0;
    std::string runId;
};

Course& Current() {
    static Course course;
    return course;
}

}  // namespace

void RunCourse::Choose(std::string label) {
    Current().label = std::move(label);
}

const std::string& RunCourse::Label() {
    return Current().label;
}

// Runs of a fast headless game can begin within one millisecond of each other.
void RunCourse::Begin(std::string runId) {
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // Taking at least the previous stamp plus one keeps stamps rising even if the clock is set
    // back: after 5000, a clock reading of 5000 or 4000 gives 5001.
    Current().startedMs = std::max(now, Current().startedMs + 1);
    Current().runId = std::move(runId);
}

std::int64_t RunCourse::StartedMs() {
    return Current().startedMs;
}

const std::string& RunCourse::RunId() {
    return Current().runId;
}

}  // namespace Halvex::Spiralrun
