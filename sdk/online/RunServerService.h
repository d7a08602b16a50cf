#pragma once

#include <functional>
#include <string>

#include "sdk/online/RunServerClient.h"

namespace Platform {

// The game's own server, when the deployment or the command line names one: verified runs and the
// day's board for everyone. Without one the game plays offline and whole. Main thread only.
class RunServerService {
public:
    virtual ~RunServerService() = default;

    [[nodiscard]] virtual bool Configured() const = 0;
    // Keeps a run's replay until the server has it, sent off the frame.
    virtual void SubmitRun(const std::string& replay) = 0;
    // Sends the runs an earlier launch (or another game on the folder) left unsent.
    virtual void SendWaiting() = 0;
    // The board of the daily course of `date` (YYYY-MM-DD), to `done` on the main thread; its error
    // says why it could not be read.
    virtual void LoadDailyBoard(const std::string& date,
                                std::function<void(const RunServerClient::Board&)> done) = 0;
    // At quit: the request under way is given up; what it carried stays queued for the next launch.
    virtual void FinishPendingWork() {}
    // The player's public key on the server, once known (the board marks the player's rows with it).
    [[nodiscard]] virtual std::string PlayerId() const = 0;
};

}  // namespace Platform
