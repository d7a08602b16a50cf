#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "sdk/online/PlayerKey.h"

namespace Platform {

// Talks to the game's server for one player: sends a run's replay, signed, and asks for its verdict.
// Blocking, so callers run it off the frame (a worker thread, or the --submit command).
class RunServerClient {
public:
    struct Answer {
        long status = 0;      // the HTTP status; 0 when no answer came
        std::string error;    // the server's "error", or why nothing came back
        std::string runId;    // of the run sent or asked about
        std::string verdict;  // queued, verifying, accepted or refused
        std::string reason;   // why it was refused
        std::string board;
        double distance = 0;  // the server's own, once accepted
        int rank = 0;
        int total = 0;
    };

    // `server`: http(s)://HOST[:PORT], without a trailing path.
    RunServerClient(std::string server, PlayerKey key);

    // 202 when queued; 409 with the run's id when the server has it already.
    [[nodiscard]] Answer Submit(const std::string& replayBytes) const;
    [[nodiscard]] Answer Verdict(const std::string& runId) const;

private:
    std::string server_;
    PlayerKey key_;
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace Platform
