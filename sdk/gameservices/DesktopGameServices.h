#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "sdk/gameservices/GameServicesLayer.h"
#include "sdk/gameservices/LeaderboardOutbox.h"
#include "sdk/gameservices/LocalLeaderboard.h"

namespace Platform {

// The desktop's game services: one local leaderboard in the data folder, whose screen the game draws
// itself. The player is always signed in; there are no achievements, and scores that add up or carry
// decimals have no leaderboard here. A run is acknowledged once it is on disk in the outbox, which
// writes it to the leaderboard off the frame. Made as a shared object: answers posted for later hold it
// weakly.
class DesktopGameServices final : public GameServicesLayer,
                                  public std::enable_shared_from_this<DesktopGameServices> {
public:
    explicit DesktopGameServices(const std::filesystem::path& dataFolder);
    // The last pass is waited for (each try waits briefly on a lock), so what it met is reported; the
    // runs it could not write stay in the queue for the next start.
    void FinishPendingWork() override;

    void Authenticate() override;
    void ShowLeaderboard(const std::string&) override {}
    void ShowAchievements() override {}
    void ResetAchievements() override {}
    // A score without a run: kept as a run that started now, with no context.
    void SubmitScore(std::int64_t score, const std::string& leaderboardId) override;
    void SubmitIncrementalScore(std::int64_t, const std::string&) override {}
    void SubmitFloatScore(float, int, const std::string&) override {}
    void SubmitFloatIncrementalScore(float, int, const std::string&) override {}
    void SubmitAchievement(int, const std::string&, bool) override {}
    void SubmitRunScore(const LeaderboardScore& run, const std::string& leaderboardId) override;
    void LoadSummary(const std::string& leaderboardId,
                     std::function<void(const LeaderboardSummary&)> done) override;

private:
    void Answer(std::function<void(DesktopGameServices&)> work);

    // Read on the frame for the standings, never waiting on a lock; runs reach it through the outbox,
    // which reports what goes wrong with the file.
    LocalLeaderboard leaderboard_;
    std::shared_ptr<LeaderboardOutbox> outbox_;
};

}  // namespace Platform
