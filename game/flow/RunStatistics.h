#pragma once

#include <vector>

#include "game/player/GameState.h"

namespace Halvex::Spiralrun {

// Figures of the current launch that the headless runner reports: the game's components update the
// counters as runs happen, and Observe() follows the game state frame by frame for the per-run figures.
class RunStatistics {
public:
    static RunStatistics& Instance();

    struct Run {
        float distance = 0;
        int highestSection = 1;  // counted from 1, the section a run starts in
        bool ended = false;      // false while the run still goes on
    };

    float distance = 0;  // of the current or last run
    float record = 0;
    int sectionsPassed = 0;
    int crashes = 0;
    int runsStarted = 0;
    int continues = 0;  // crashes after which the run went on
    int gameOvers = 0;  // runs that ended on the game-over screen
    std::vector<Run> runs;

    // Call once per frame with the game's state, the tube's distance and the number of sections a
    // run passes through before the course repeats (0 when unknown).
    void Observe(GameState state, float tubeDistance, int runSections);

    void Reset() { *this = RunStatistics{}; }

private:
    void EndRun();

    GameState lastState_ = GameState::InMenus;
    int sectionsPassedAtRunStart_ = 0;
};

}  // namespace Halvex::Spiralrun
