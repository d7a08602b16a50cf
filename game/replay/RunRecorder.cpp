/*
 * Builds the Replay of the run being played. Begin takes the starting state and the first sample,
 * Step adds each fixed step, Continue marks where play resumed, and Finish ends the recording and
 * hands it over. Step and Continue change nothing outside a recording, and Finish then gives none.
 */
#include "game/replay/RunRecorder.h"

#include "engine/core/Transform.h"
#include "game/player/PlayerControl.h"
#include "game/replay/SimulationVersion.h"
#include "game/replay/StateHash.h"

namespace Halvex::Spiralrun {

void RunRecorder::Begin(const Course& course, const PlayerControl& craft) {
    run_ = Replay{};
    run_.simulationVersion = SimulationVersion::Current();
    // Taken once here, so a call of AutopilotSteers during a run counts from the next one.
    run_.autopilot = autopilotSteers_;
    run_.runId = RunId::Random();
    run_.course = course;
    run_.startCraftHeight = craft.transform()->localPosition().y;
    run_.startInvincibleTimer = craft.invincibleTimer;
    // A run of an hour steps 180 000 times; most of that is reserved once, not grown step by step.
    run_.steer.reserve(1U << 16);
    recording_ = true;
    Sample(craft, 0);
}

void RunRecorder::AutopilotSteers(bool steers) {
    autopilotSteers_ = steers;
}

void RunRecorder::Step(const PlayerControl& craft, float tubeDistance) {
    if (!recording_) return;
    // Added first, so that Steps() below counts this step: the tenth step is hashed as 10 and
    // sampled.
    run_.steer.push_back(PlayerControl::SteerCode(craft.currentSteer));
    run_.distance = tubeDistance;
    // Overwritten at each step, so the run ends with the hash of its last state.
    run_.stateHash = HashOf(craft, tubeDistance, run_.Steps());
    if (run_.Steps() % Replay::trackInterval == 0) Sample(craft, tubeDistance);
}

void RunRecorder::Continue() {
    if (recording_) run_.continues.push_back(static_cast<std::uint32_t>(run_.Steps()));
}

std::optional<Replay> RunRecorder::Finish() {
    if (!recording_) return std::nullopt;
    // Cleared before the empty check, so that a run without steps ends too and a second Finish
    // gives none.
    recording_ = false;
    if (run_.Steps() == 0) return std::nullopt;
    return run_;
}

void RunRecorder::Sample(const PlayerControl& craft, float tubeDistance) {
    const float roll = craft.root ? craft.root->eulerAngles().z : 0.0f;
    run_.track.push_back({tubeDistance, roll, craft.InsideTunnel()});
}

std::uint64_t RunRecorder::HashOf(const PlayerControl& craft, float tubeDistance, std::size_t steps) {
    Spiralrun::StateHash hash;
    hash.Add(tubeDistance);
    const Engine::Vector3 position = craft.transform()->position();
    const Engine::Quaternion rotation = craft.transform()->rotation();
    for (const float part : {position.x, position.y, position.z, rotation.w, rotation.x, rotation.y,
                             rotation.z, craft.currentSteer, craft.acceleration, craft.speedMultiplier,
                             craft.invincibleTimer, craft.runTime}) {
        hash.Add(part);
    }
    hash.Add(static_cast<int>(craft.crashed));
    // The width of size_t differs between platforms; the cast hashes the count as 64 bits on each.
    hash.Add(static_cast<std::uint64_t>(steps));
    return hash.Value();
}

}  // namespace Halvex::Spiralrun
