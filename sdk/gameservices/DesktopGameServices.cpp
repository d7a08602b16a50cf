#include "sdk/gameservices/DesktopGameServices.h"

#include <chrono>

#include "engine/core/MainThread.h"

namespace Platform {

namespace {

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Runs left waiting by an earlier session (a locked or read-only leaderboard, a kill) go in now.
DesktopGameServices::DesktopGameServices(const std::filesystem::path& dataFolder)
    : leaderboard_(dataFolder / LocalLeaderboard::fileName, LocalLeaderboard::onTheFrameBusyMs, false),
      outbox_(std::make_shared<LeaderboardOutbox>(dataFolder / LocalLeaderboard::fileName,
                                                  dataFolder / LeaderboardOutbox::folderName)) {
    outbox_->Deliver();
}

void DesktopGameServices::FinishPendingWork() {
    outbox_->Complete();
}

void DesktopGameServices::Answer(std::function<void(DesktopGameServices&)> work) {
    std::weak_ptr<DesktopGameServices> weak = weak_from_this();
    // The posted work holds a weak pointer, so an answer still queued when the services are
    // destroyed is dropped.
    Engine::MainThread::Post([weak, work = std::move(work)] {
        if (auto self = weak.lock()) work(*self);
    });
}

void DesktopGameServices::Authenticate() {
    Answer([](DesktopGameServices& self) { self.OnAuthenticated.Invoke(""); });
}

void DesktopGameServices::SubmitScore(std::int64_t score, const std::string& leaderboardId) {
    SubmitRunScore({score, "", NowMs()}, leaderboardId);
}

// The answer comes as a phone's would: later, on the main thread, never inside the submitting call.
void DesktopGameServices::SubmitRunScore(const LeaderboardScore& run, const std::string& leaderboardId) {
    std::weak_ptr<DesktopGameServices> weak = weak_from_this();
    outbox_->Submit(run, [weak, leaderboardId](const std::string& error) {
        if (auto self = weak.lock()) self->OnScoreSubmitted.Invoke(leaderboardId + "_" + error);
    });
}

// Runs still in the outbox are the player's too. The queue is read first: a run written meanwhile is
// in the file by the time the file is read, so none falls between the two.
void DesktopGameServices::LoadSummary(const std::string&,
                                      std::function<void(const LeaderboardSummary&)> done) {
    const std::int64_t now = NowMs();
    const std::vector<LeaderboardScore> waiting = outbox_->Waiting();
    LeaderboardSummary summary = leaderboard_.Summary(now);
    for (const LeaderboardScore& run : waiting) summary.Include(run, now);
    done(summary);
}

}  // namespace Platform
