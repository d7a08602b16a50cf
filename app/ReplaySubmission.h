#pragma once

#include "app/CommandLine.h"

namespace App {

// `spiralrun --submit FILE --server URL`: sends one replay file, signed by the player's key, waits a
// bounded time for the server's verdict and prints it in one line. Exit 0 when the run is accepted,
// 1 otherwise (refused, unreadable, not sent, or no verdict in time).
class ReplaySubmission {
public:
    static constexpr int verdictWaitSeconds = 120;

    static int Run(const Options& options);
};

}  // namespace App
