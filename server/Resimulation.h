#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Server {

// One replay played again in the game's own headless launch, in a process of its own (the game keeps
// its scene in globals, and a run that misbehaves takes only that process with it). Its outcome is one
// line on standard output.
class Resimulation {
public:
    struct Outcome {
        bool matches = false;  // every step flown and the recorded state reached
        double distance = 0;   // metres, the simulation's own
        std::string problem;   // why it does not match
    };

    // Plays `replayFile` with `dataFolder` as the game's data folder; prints the outcome's line and
    // returns the process exit code (0 when it matches).
    static int Run(const std::string& replayFile, const std::string& dataFolder);

    [[nodiscard]] static std::string Line(const Outcome& outcome);
    // The outcome in a child's output, or none when it has no outcome line.
    [[nodiscard]] static std::optional<Outcome> Parse(const std::string& output);
};

}  // namespace Server
