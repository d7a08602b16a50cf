#pragma once

#include <optional>
#include <string>

#include "game/replay/Replay.h"

namespace Halvex::Spiralrun {

// The replay file's bytes: a header, the steering as its changes (about a byte a step while it
// changes, three or so for a stretch held steady), the continues, the ghost's track, then a
// checksum of everything before it.
class ReplayCodec {
public:
    // 2 added the run's id; 3 names the simulation instead of the build and marks the autopilot's runs;
    // 4 widened the steering to tilt's range. Files of formats 1 and 2 still read when this build
    // recorded them, as runs of its own simulation.
    static constexpr std::uint16_t formatVersion = 4;
    static constexpr std::uint16_t oldestFormatVersion = 1;
    // The build that records; format 1 and 2 files of another build are refused.
    [[nodiscard]] static std::string BuildVersion();

    [[nodiscard]] static std::string Encode(const Replay& replay);
    // The replay, or none with `problem` saying why in a few words ("truncated", "not a replay file").
    // A replay of another simulation is read; whether it can be played is its reader's question.
    [[nodiscard]] static std::optional<Replay> Decode(const std::string& bytes, std::string& problem);
};

}  // namespace Halvex::Spiralrun
