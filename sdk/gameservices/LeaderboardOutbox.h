#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/system/DurableQueue.h"
#include "sdk/MainThreadTimer.h"
#include "sdk/gameservices/LeaderboardScore.h"
#include "sdk/gameservices/LocalLeaderboard.h"

namespace Engine {
class BackgroundTask;
}

namespace Platform {

// Runs on their way to the leaderboard file, so the frame never waits on it: a run is put in a
// durable queue in the data folder (and acknowledged then), then written to the leaderboard, both
// off the frame. A leaderboard
// that another program holds locked, that is read-only or on a full disk leaves the runs queued; they
// are tried again every few seconds and at the next start, and each kind of failure is one log line
// until the runs go in. Main thread only; the work runs as background jobs.
class LeaderboardOutbox : public std::enable_shared_from_this<LeaderboardOutbox> {
public:
    static constexpr const char* folderName = "outbox-leaderboard";
    static constexpr double retrySeconds = 5;
    // Runs written to the leaderboard in one pass; the rest wait for the next.
    static constexpr std::size_t runsPerPass = 64;
    // Waiting runs a leaderboard screen shows beside the file's, the newest: reading them is on the frame.
    static constexpr std::size_t runsShownWaiting = 256;

    LeaderboardOutbox(std::filesystem::path leaderboardFile, std::filesystem::path queueFolder);
    ~LeaderboardOutbox();
    LeaderboardOutbox(const LeaderboardOutbox&) = delete;
    LeaderboardOutbox& operator=(const LeaderboardOutbox&) = delete;

    // `acknowledged` gets an empty text, later on the main thread, once the run is on disk (queued, or
    // in the leaderboard when the queue cannot be written), else the error. The frame pays for
    // starting the pass only: even the queue's synced write is off it.
    void Submit(const LeaderboardScore& run, std::function<void(const std::string&)> acknowledged);
    // Writes what waits: left by an earlier session, by another game, or by a failed pass.
    void Deliver();
    // Main thread: waits for the passes under way (tests, quitting).
    void Complete();
    // The runs still waiting (the newest `runsShownWaiting`), read without disturbing a pass.
    [[nodiscard]] std::vector<LeaderboardScore> Waiting() const;

    [[nodiscard]] static std::string Encode(const LeaderboardScore& run);
    [[nodiscard]] static std::optional<LeaderboardScore> Decode(std::string_view bytes);

    // What a pass found, handed to the main thread.
    struct Pass {
        std::string queueError;   // the run could not be queued, so it went straight in
        std::string submitError;  // the run was neither queued nor written
        std::string deliveryError;
        std::size_t written = 0;
        std::size_t waiting = 0;
        std::vector<std::string> problems;  // unreadable items set aside
    };
    // What the jobs share: delivered by one pass at a time.
    struct Store {
        Store(std::filesystem::path leaderboardFile, std::filesystem::path queueFolder);
        // Puts `run` in the queue; false when the queue cannot take it (`pass.queueError`).
        bool Queue(const LeaderboardScore& run, Pass& pass);
        // Writes what waits; `unqueued` is a run the queue could not take, written straight in.
        void Deliver(const std::optional<LeaderboardScore>& unqueued, Pass& pass);
        std::mutex mutex;
        std::filesystem::path leaderboardFile;
        std::optional<LocalLeaderboard> writer;  // opened by the first pass, off the frame
        Engine::DurableQueue queue;
    };

private:
    // A pass, which first queues `run` when there is one.
    void Start(std::optional<LeaderboardScore> run, std::function<void(const std::string&)> acknowledged);
    void Finished(const Pass& pass);
    void Report(const Pass& pass);

    std::shared_ptr<Store> store_;
    std::vector<std::shared_ptr<Engine::BackgroundTask>> tasks_;
    MainThreadTimer timer_;
    bool retryPosted_ = false;
    std::string reported_;  // the failure last logged, until the runs go in
};

}  // namespace Platform
