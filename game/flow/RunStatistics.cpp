/*
 * Turns the game state seen each frame and the running counters into one record per run. Observe
 * opens a record when runsStarted exceeds the stored runs, refreshes it while it is open, and has
 * EndRun close it. The previous frame's state tells a continue from a game over, so it is stored
 * last.
 */
#include "game/flow/RunStatistics.h"

#include <algorithm>

namespace Halvex::Spiralrun {

RunStatistics& RunStatistics::Instance() {
    static RunStatistics statistics;
    return statistics;
}

void RunStatistics::Observe(GameState state, float tubeDistance, int runSections) {
    const bool runStarted = static_cast<int>(runs.size()) < runsStarted;
    // Comes before the new record is added, or EndRun would close that one instead.
    if (runStarted || state == GameState::InMenus) EndRun();
    if (runStarted) {
        runs.emplace_back();
        sectionsPassedAtRunStart_ = sectionsPassed;
    } else if (lastState_ == GameState::Dead && state == GameState::Playing && !runs.empty() &&
               !runs.back().ended) {
        ++continues;
    }
    if (state != GameState::InMenus && !runs.empty() && !runs.back().ended) {
        Run& run = runs.back();
        run.distance = tubeDistance;
        // With 7 sections passed in total and 5 at the run's start, this gives 3; a course of 2
        // sections caps it at 2.
        const int reached = 1 + sectionsPassed - sectionsPassedAtRunStart_;
        run.highestSection = runSections > 0 ? std::min(reached, runSections) : reached;
    }
    lastState_ = state;
}

void RunStatistics::EndRun() {
    if (runs.empty() || runs.back().ended) return;
    runs.back().ended = true;
    // A quit from the pause menu passes through Dead within one call and is never seen here.
    if (lastState_ == GameState::Dead) ++gameOvers;
}

}  // namespace Halvex::Spiralrun
