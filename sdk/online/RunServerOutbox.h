#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/system/DurableQueue.h"
#include "sdk/MainThreadTimer.h"
#include "sdk/online/RunServerClient.h"
#include "sdk/online/ServerCall.h"

namespace Platform {

// Runs on their way to the game's server: each run's replay is kept in a durable queue in the data
// folder, then sent off the frame, oldest first, one request at a time. A run leaves the queue only
// once the server has it (202, or 409 for a run it already holds: its run id makes sending it twice
// harmless) or refused it for good (400, 413, 422: it never will). No answer, a busy server (429,
// 5xx) or a signature it did not take yet (a clock off by minutes) keeps it, tried again after a wait
// that doubles from 5 s to 5 min, and at the next start. Each kind of failure is one log line until
// the runs go out. Two games on one folder may send the same run; the server keeps it once.
// Main thread only.
class RunServerOutbox : public std::enable_shared_from_this<RunServerOutbox> {
public:
    static constexpr const char* folderName = "outbox-runs";
    static constexpr double firstRetrySeconds = 5;
    static constexpr double longestRetrySeconds = 300;
    // What quitting waits for a request under way before it gives it up.
    static constexpr std::chrono::milliseconds quitGrace{2000};
    // The largest replay the server takes.
    static constexpr std::size_t maxReplayBytes = 256 * 1024;
    // Seconds since 1970 for the requests' signatures.
    using UnixClock = std::function<std::int64_t()>;

    // `server`: http(s)://HOST[:PORT]. The player's key is read (made) from `dataFolder` at the first send.
    RunServerOutbox(std::string server, std::filesystem::path dataFolder, UnixClock clock);

    // Keeps the replay (on disk before this returns), then sends what waits. Empty, or why it could
    // not be kept.
    [[nodiscard]] std::string Submit(std::string_view replay);
    // Sends what waits: left by an earlier session, by another game, or by a failed try. Nothing
    // happens while a request is under way or a retry is pending.
    void Deliver();
    // Waits for the request under way; its answer then comes with the next drain of the main queue (tests).
    void Complete();
    // Quitting: the request under way is given up after `quitGrace` (its run stays queued, and the server
    // keeps a run once however often it comes), and runs submitted from now on are only queued, until
    // Deliver.
    void Stop();

    [[nodiscard]] std::size_t Waiting() const { return queue_.Count(); }
    [[nodiscard]] bool Sending() const { return call_.Busy(); }
    // The wait before the next try, while one is pending; else 0.
    [[nodiscard]] double RetryPendingSeconds() const { return retryPending_ ? retrySeconds_ : 0; }

private:
    void Send();
    void Answered(const Engine::DurableQueue::Item& item, const UrlDownload& download);
    void Sent(const Engine::DurableQueue::Item& item);
    void Failed(const std::string& why);
    [[nodiscard]] bool LoadKey();

    std::string server_;
    std::filesystem::path dataFolder_;
    UnixClock clock_;
    Engine::DurableQueue queue_;
    std::optional<RunServerClient> client_;
    ServerCall call_;
    MainThreadTimer timer_;
    int failures_ = 0;
    double retrySeconds_ = 0;
    bool retryPending_ = false;
    bool stopped_ = false;
    std::string reported_;  // the failure last logged, until the runs go out
};

}  // namespace Platform
