/*
 * Answers game service requests from the local leaderboard. Sign-in and score results are posted
 * to the main thread and arrive through the events, whereas LoadSummary calls back before it
 * returns.
 */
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

// The answer is posted as a phone's would come: a handler never runs inside the submitting call.
void DesktopGameServices::SubmitRunScore(const LeaderboardScore& run, const std::string& leaderboardId) {
    // A kept run gives an empty error, so "board" is answered as "board_"; a failure puts its text
    // after the underscore.
    const std::string result = leaderboardId + "_" + leaderboard_.Submit(run).value_or("");
    Answer([result](DesktopGameServices& self) { self.OnScoreSubmitted.Invoke(result); });
}

void DesktopGameServices::LoadSummary(const std::string&,
                                      std::function<void(const LeaderboardSummary&)> done) {
    // The id is ignored, since one leaderboard serves them all.
    done(leaderboard_.Summary(NowMs()));
}

}  // namespace Platform
