#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/replay/Course.h"
#include "game/replay/RunId.h"

namespace Halvex::Spiralrun {

// One recorded run: the steering it used at every fixed step, where it continued after a crash, a
// sparse track of where the craft was (for the ghost) and the state it ended in.
struct Replay {
    // Where the craft rode, every `trackInterval` fixed steps.
    struct Sample {
        float distance = 0;     // along the tube, metres
        float rollDegrees = 0;  // of the craft's root, [0, 360)
        bool inside = true;     // inside the tube or on the pole
    };
    static constexpr int trackInterval = 10;

    // The simulation that played it (see SimulationVersion); another one may end it elsewhere.
    std::string simulationVersion;
    // The bot steered: kept and replayed, never sent to a board.
    bool autopilot = false;
    // The run's own name, as its leaderboard row files it; none in files from before runs had ids.
    RunId runId;
    Course course;
    // What a run starts with that the run's own start does not reset.
    float startCraftHeight = -8;
    float startInvincibleTimer = 0;
    float distance = 0;
    std::uint64_t stateHash = 0;
    std::vector<std::int16_t> steer;       // per fixed step, in steps of 1/127
    std::vector<std::uint32_t> continues;  // after how many steps each continue came
    std::vector<Sample> track;

    [[nodiscard]] std::size_t Steps() const { return steer.size(); }
    // Where the run was when it had come `distance` along the tube; the last sample past its end.
    [[nodiscard]] Sample At(float distance) const;
    // How far it had come after `steps` fixed steps.
    [[nodiscard]] float DistanceAfter(std::size_t steps) const;
};

}  // namespace Halvex::Spiralrun
