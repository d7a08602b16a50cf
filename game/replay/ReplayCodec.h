#pragma once

#include <optional>
#include <string>

#include "game/replay/Replay.h"

namespace Halvex::Spiralrun {

// The replay file's bytes: a header, the steering run-length coded (one byte a step while it
// changes, three or so for a stretch held steady), the continues, the ghost's track, then a
// checksum of everything before it.
class ReplayCodec {
public:
    // 2 added the run's id; files of format 1 still read, with no id.
    static constexpr std::uint16_t formatVersion = 2;
    static constexpr std::uint16_t oldestFormatVersion = 1;
    // The build that records and replays; replays of another build are refused.
    [[nodiscard]] static std::string BuildVersion();

    [[nodiscard]] static std::string Encode(const Replay& replay);
    // The replay, or none with `problem` saying why in a few words ("truncated", "not a replay file").
    [[nodiscard]] static std::optional<Replay> Decode(const std::string& bytes, std::string& problem);
};

}  // namespace Halvex::Spiralrun
