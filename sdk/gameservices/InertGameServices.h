#pragma once

#include "sdk/gameservices/GameServicesLayer.h"

namespace Platform {

// Where there are no game services (every platform but iOS): requests are accepted and nothing
// answers.
class InertGameServices final : public GameServicesLayer {
public:
    void Authenticate() override {}
    void ShowLeaderboard(const std::string&) override {}
    void ShowAchievements() override {}
    void ResetAchievements() override {}
    void SubmitScore(std::int64_t, const std::string&) override {}
    void SubmitIncrementalScore(std::int64_t, const std::string&) override {}
    void SubmitFloatScore(float, int, const std::string&) override {}
    void SubmitFloatIncrementalScore(float, int, const std::string&) override {}
    void SubmitAchievement(int, const std::string&, bool) override {}
};

}  // namespace Platform
