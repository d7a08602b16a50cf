#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "sdk/gameservices/LeaderboardSummary.h"

enum class GCStatus { kGCAuthenticating = 0, kGCAuthenticated = 1 };

using UserAuthenticatationDelegate = Engine::Event<const std::string&>;
using ScoreSubmissionDelegate = Engine::Event<const std::string&, const std::string&>;
using AchievementSubmissionDelegate = Engine::Event<const std::string&, const std::string&>;
using ResetAchievementsDelegate = Engine::Event<const std::string&>;

// The facade of the game services (leaderboards, achievements): iOS's, and on desktops the local
// leaderboard, which takes the scores and whose standings the game's own screen shows. Requests do
// nothing on Android; the result handlers take the texts the game services send back.
class TolGameCenter : public Engine::Component {
    ENGINE_COMPONENT(TolGameCenter)
public:
    static void Describe(Engine::TypeBuilder<TolGameCenter>& type);

    static Engine::Ref<TolGameCenter> sharedInstance;
    GCStatus currentStatus = GCStatus::kGCAuthenticating;
    UserAuthenticatationDelegate GCUserAuthenticated;
    ScoreSubmissionDelegate GCScoreSubmitted;
    AchievementSubmissionDelegate GCAchievementSubmitted;
    ResetAchievementsDelegate GCAchievementsReset;

    [[nodiscard]] static TolGameCenter* SharedCenter() { return sharedInstance.Get(); }
    [[nodiscard]] bool IsGameCenterAuthenticated() const {
        return currentStatus == GCStatus::kGCAuthenticated;
    }
    [[nodiscard]] const std::string& PlayerName() const { return playerName; }
    [[nodiscard]] const std::string& PlayerAlias() const { return playerAlias; }
    [[nodiscard]] const std::string& PlayerId() const { return playerId; }

    void Authenticate();
    void ShowLeaderboard(const std::string& leadboardId);
    void ShowAchievements();
    void ResetAchievements();
    void SubmitScore(int score, const std::string& leaderboardId);
    void SubmitIncrementalScore(int score, const std::string& leaderboardId);
    void SubmitFloatScore(float score, int decimals, const std::string& leaderboardId);
    void SubmitFloatIncrementalScore(float score, int decimals, const std::string& leaderboardId);
    void SubmitAchievement(int percantage, const std::string& achivementId, bool showBanner);
    // The standings for the game's leaderboard screen; answered on desktops only.
    void LoadSummary(const std::string& leaderboardId,
                     std::function<void(const Platform::LeaderboardSummary&)> done);

    // Results from the game services.
    void IsAuthenticated(const std::string& error);
    void ScoreSubmitted(const std::string& result);
    void AchievementSubmitted(const std::string& result);
    void AchievementReset(const std::string& error);
    void SetVariables(const std::string& val);

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    [[nodiscard]] static bool OnIos();
    [[nodiscard]] static bool OnDesktop();
    void ClaimSharedInstance();

    std::string playerName;
    std::string playerAlias;
    std::string playerId;
    bool listening_ = false;
};
