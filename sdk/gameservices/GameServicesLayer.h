#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "sdk/gameservices/LeaderboardScore.h"
#include "sdk/gameservices/LeaderboardSummary.h"

namespace Platform {

// Game services (leaderboards, achievements): iOS's, and the desktop's local leaderboard. Results come
// back as texts on the main thread: an authentication error (empty when signed in), "<id>_<error>"
// for submissions, a reset error, and "<alias>_<name>_<id>" for the signed-in player.
class GameServicesLayer {
public:
    virtual ~GameServicesLayer() = default;

    virtual void Authenticate() = 0;
    // An empty id shows every leaderboard.
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
    virtual void ShowAchievements() = 0;
    virtual void ResetAchievements() = 0;
    virtual void SubmitScore(std::int64_t score, const std::string& leaderboardId) = 0;
    virtual void SubmitIncrementalScore(std::int64_t score, const std::string& leaderboardId) = 0;
    virtual void SubmitFloatScore(float score, int decimals, const std::string& leaderboardId) = 0;
    virtual void SubmitFloatIncrementalScore(float score, int decimals, const std::string& leaderboardId) = 0;
    virtual void SubmitAchievement(int percentage, const std::string& achievementId, bool showBanner) = 0;
    // A run's score with its context and start; answered through OnScoreSubmitted.
    virtual void SubmitRunScore(const LeaderboardScore& run, const std::string& leaderboardId) = 0;
    // The standings, handed to `done` on the main thread where the services keep them.
    virtual void LoadSummary(const std::string& leaderboardId,
                             std::function<void(const LeaderboardSummary&)> done) = 0;

    // At quit: waits for work under way (a store's write), so what it met is reported.
    virtual void FinishPendingWork() {}

    Engine::Event<const std::string&> OnAuthenticated;
    Engine::Event<const std::string&> OnScoreSubmitted;
    Engine::Event<const std::string&> OnAchievementSubmitted;
    Engine::Event<const std::string&> OnAchievementsReset;
    Engine::Event<const std::string&> OnPlayerVariables;
};

}  // namespace Platform
