#pragma once

namespace Halvex::Spiralrun {

// Figures of the current launch that the headless runner and the autopilot report: the game's
// components update them as runs happen.
class RunStatistics {
public:
    static RunStatistics& Instance();

    float distance = 0;  // of the current or last run
    float record = 0;
    int sectionsPassed = 0;
    int crashes = 0;
    int runsStarted = 0;

    void Reset() { *this = RunStatistics{}; }
};

}  // namespace Halvex::Spiralrun
