#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/online/RunServerService.h"

namespace Platform {

// Keeps the runs the game sends and the board requests it makes; a test answers them.
class FakeRunServer final : public RunServerService {
public:
    bool configured = false;
    std::vector<std::string> submitted;
    int sendWaitingCalls = 0;
    std::vector<std::pair<std::string, std::function<void(const RunServerClient::Board&)>>> boardRequests;
    std::string playerId = std::string(64, 'a');

    [[nodiscard]] bool Configured() const override { return configured; }
    void SubmitRun(const std::string& replay) override { submitted.push_back(replay); }
    void SendWaiting() override { ++sendWaitingCalls; }
    void LoadDailyBoard(const std::string& date,
                        std::function<void(const RunServerClient::Board&)> done) override {
        boardRequests.emplace_back(date, std::move(done));
    }
    [[nodiscard]] std::string PlayerId() const override { return playerId; }
    // Answers every board request so far.
    void AnswerBoards(const RunServerClient::Board& board) {
        for (const auto& request : std::exchange(boardRequests, {})) request.second(board);
    }
};

}  // namespace Platform
