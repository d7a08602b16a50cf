#pragma once

#include "game/replay/Replay.h"

namespace Halvex::Spiralrun {

// Runs for the game's server, when one is set: daily and seeded runs that a player steered, on a
// course everyone can ride again. Free runs, the autopilot's runs and replays played again stay home.
class RunUpload {
public:
    [[nodiscard]] static bool Wanted(const Replay& run);
    // Hands the run to the server's outbox when it is wanted.
    static void Offer(const Replay& run);
    // At launch: what an earlier launch left unsent goes out.
    static void SendWaiting();
};

}  // namespace Halvex::Spiralrun
