/*
 * Stands in for game services by turning each request into a line of text in one shared list, in
 * call order. Nothing here raises the result events of the base class, so a test that needs an
 * answer invokes them itself. LoadSummary is the exception and calls its callback directly.
 */
#pragma once

#include <string>
#include <vector>

#include "sdk/gameservices/GameServicesLayer.h"

namespace Platform {

// Game services for tests: every request as one line ("SubmitScore 100 board"); a summary asked for
// is answered at once with `summary`.
class FakeGameServices final : public GameServicesLayer {
public:
    std::vector<std::string> requests;
    // Set before the code under test calls LoadSummary; the same value answers every id.
    LeaderboardSummary summary;

    void Authenticate() override { requests.push_back("Authenticate"); }
    void ShowLeaderboard(const std::string& id) override { requests.push_back("ShowLeaderboard " + id); }
    void ShowAchievements() override { requests.push_back("ShowAchievements"); }
    void ResetAchievements() override { requests.push_back("ResetAchievements"); }
    void SubmitScore(std::int64_t score, const std::string& id) override {
        requests.push_back("SubmitScore " + std::to_string(score) + " " + id);
    }
    void SubmitIncrementalScore(std::int64_t score, const std::string& id) override {
        requests.push_back("SubmitIncrementalScore " + std::to_string(score) + " " + id);
    }
    // std::to_string writes six decimals whatever `decimals` says: 1.5 with 2 decimals for "board"
    // gives "SubmitFloatScore 1.500000 2 board".
    void SubmitFloatScore(float score, int decimals, const std::string& id) override {
        requests.push_back("SubmitFloatScore " + std::to_string(score) + " " + std::to_string(decimals) +
                           " " + id);
    }
    void SubmitFloatIncrementalScore(float score, int decimals, const std::string& id) override {
        requests.push_back("SubmitFloatIncrementalScore " + std::to_string(score) + " " +
                           std::to_string(decimals) + " " + id);
    }
    void SubmitAchievement(int percentage, const std::string& id, bool showBanner) override {
        requests.push_back("SubmitAchievement " + std::to_string(percentage) + " " + id +
                           (showBanner ? " banner" : ""));
    }
    // Score 100, context "daily", start 5 and no run id give "SubmitRunScore 100 daily 5 board"; a
    // run id would stand before "board". An empty context leaves two spaces in a row.
    void SubmitRunScore(const LeaderboardScore& run, const std::string& id) override {
        requests.push_back("SubmitRunScore " + std::to_string(run.score) + " " + run.context + " " +
                           std::to_string(run.startedMs) + (run.runId.empty() ? "" : " " + run.runId) + " " +
                           id);
    }
    // `done` runs before this returns and must not be empty, as calling an empty std::function
    // throws.
    void LoadSummary(const std::string& id, std::function<void(const LeaderboardSummary&)> done) override {
        requests.push_back("LoadSummary " + id);
        done(summary);
    }
};

}  // namespace Platform
