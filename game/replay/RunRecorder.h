#pragma once

#include <cstdint>
#include <optional>

#include "game/replay/Replay.h"

namespace Halvex::Spiralrun {

class PlayerControl;

// Records the run being played: the steering of every fixed step, the continues, the ghost's track
// and the hash of the state after the latest step. Cheap enough to run for every run.
class RunRecorder {
public:
    void Begin(const Course& course, const PlayerControl& craft);
    // After each fixed step the craft flew, with the tube's distance then.
    void Step(const PlayerControl& craft, float tubeDistance);
    // The run goes on after a crash.
    void Continue();
    // Ends the run: its replay, or none when it never flew a step.
    [[nodiscard]] std::optional<Replay> Finish();

    [[nodiscard]] bool Recording() const { return recording_; }
    [[nodiscard]] std::size_t Steps() const { return run_.Steps(); }
    [[nodiscard]] std::uint64_t StateHash() const { return run_.stateHash; }
    // The tube's distance after the latest step, metres.
    [[nodiscard]] float Distance() const { return run_.distance; }
    [[nodiscard]] const Course& RunCourse() const { return run_.course; }
    // Drawn at Begin: the name the run's leaderboard row and replay share.
    [[nodiscard]] const RunId& Id() const { return run_.runId; }
    // The bot steers every run this launch records; its replays say so.
    static void AutopilotSteers(bool steers);

    // The state a replay must reach step for step: the distance, the craft's pose, rates and
    // steering, and the steps flown.
    [[nodiscard]] static std::uint64_t HashOf(const PlayerControl& craft, float tubeDistance,
                                              std::size_t steps);

private:
    void Sample(const PlayerControl& craft, float tubeDistance);

    Replay run_;
    bool recording_ = false;
    static inline bool autopilotSteers_ = false;
};

}  // namespace Halvex::Spiralrun
