#pragma once

#include <string>

namespace Halvex::Spiralrun {

// Which simulation a run was played in: a number bumped by hand whenever simulation code changes
// what a run does, and a hash of the assets that lay out the course and fly the craft. A build
// that changes only what is drawn or heard keeps the version, so its replays stay playable and
// verifiable everywhere.
class SimulationVersion {
public:
    // Bump when a change to the game's code moves where a recorded run ends (the golden replays say so).
    static constexpr int codeRevision = 1;

    // "REVISION.ASSETHASH" of the assets folder the engine plays from, worked out once for each folder.
    // Throws SceneLoadError when a file it needs is missing or broken.
    [[nodiscard]] static std::string Current();
};

}  // namespace Halvex::Spiralrun
