#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/replay/Replay.h"

namespace Halvex::Spiralrun {

// The best run of each course, one replay file each under replays/ in the data folder. A file that
// cannot be used is refused with one log line naming it and why; a kept best run is replaced only
// by a longer one, and always whole (written beside it, then renamed over it).
class ReplayStore {
public:
    [[nodiscard]] static std::filesystem::path Folder();
    [[nodiscard]] static std::filesystem::path PathOf(const Course& course);

    // The kept best run of `course`, or none (nothing kept, or refused with a log line).
    [[nodiscard]] static std::optional<Replay> Load(const Course& course);
    // Keeps `run` when it went further than the kept one. A kept file that cannot be read is set
    // aside under a ".refused" name first, never lost. False when not kept (or the write failed,
    // logged).
    static bool KeepIfBest(const Replay& run);

    // The replay in `path`, or none with `problem` saying why (unreadable, damaged, truncated,
    // foreign, another version, of another course's file name).
    [[nodiscard]] static std::optional<Replay> Read(const std::filesystem::path& path, std::string& problem);
    // Writes whole or not at all; false with `problem` on failure.
    static bool Write(const std::filesystem::path& path, const Replay& replay, std::string& problem);
};

}  // namespace Halvex::Spiralrun
