#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "server/RunAdmission.h"

namespace {

using Halvex::Spiralrun::Course;
using Halvex::Spiralrun::Replay;

Replay DailyRun(const std::string& date) {
    Replay run;
    run.simulationVersion = "1.0000000000000001";
    run.course = Course::Daily(date, 1.0f);
    run.startCraftHeight = -8;
    run.steer.assign(100, 0);
    return run;
}

constexpr std::int64_t hourMs = 3600 * 1000;
constexpr std::int64_t march1Ms = 1772323200000;  // 2026-03-01T00:00:00Z

// The daily course of every date that a moment within 14 hours of the server's time falls on, and
// no other.
TEST(RunAdmissionTest, ADailyRunIsTakenWithinFourteenHoursOfItsDate) {
    const Server::RunAdmission admission("1.0000000000000001", {});
    const struct {
        const char* date;
        std::int64_t nowMs;
        bool taken;
    } cases[] = {
        {"2026-03-01", march1Ms + 12 * hourMs, true},      {"2026-02-28", march1Ms + 12 * hourMs, true},
        {"2026-03-02", march1Ms + 12 * hourMs, true},      {"2026-02-28", march1Ms + 14 * hourMs, false},
        {"2026-03-02", march1Ms + 10 * hourMs - 1, false}, {"2026-02-27", march1Ms, false},
        {"2026-03-01", march1Ms - 14 * hourMs, true},      {"2026-03-01", march1Ms - 14 * hourMs - 1, false},
    };
    for (const auto& c : cases) {
        std::string problem;
        const std::string board = admission.BoardOf(DailyRun(c.date), c.nowMs, problem);
        EXPECT_EQ(!board.empty(), c.taken) << c.date << " at " << c.nowMs << ": " << problem;
        if (c.taken) {
            EXPECT_EQ(board, std::string("daily/") + c.date);
        }
    }
}

// A copy of a run is the same run whatever else its file holds; another step is another run.
TEST(RunAdmissionTest, TheRunKeyIsWhatTheRunDidAndNothingElse) {
    const Replay run = DailyRun("2026-03-01");
    Replay copy = run;
    copy.track.push_back({10, 20, true});
    copy.distance = 99999;
    copy.stateHash = 42;
    EXPECT_EQ(Server::RunAdmission::RunKey(copy), Server::RunAdmission::RunKey(run));
    Replay steered = run;
    steered.steer[50] = 1;
    Replay continued = run;
    continued.continues.push_back(60);
    Replay later = run;
    later.course = Course::Daily("2026-03-02", 1.0f);
    for (const Replay& other : {steered, continued, later})
        EXPECT_NE(Server::RunAdmission::RunKey(other), Server::RunAdmission::RunKey(run));
    EXPECT_EQ(Server::RunAdmission::RunKey(run).size(), 32U);
}

// Every step of the steering counts, past a full turn too; a run steered within a full turn keeps the
// key it was stored under before tilt steered further.
TEST(RunAdmissionTest, TheRunKeyTakesEveryStepOfTheSteering) {
    Replay run = DailyRun("2026-03-01");
    for (std::size_t step = 0; step < run.steer.size(); ++step)
        run.steer[step] = static_cast<std::int16_t>(static_cast<int>(step % 9) * 30 - 120);
    const std::string key = Server::RunAdmission::RunKey(run);
    EXPECT_EQ(key, "9bc9421f14626a9e1e6fa0c604d882ef");
    std::vector<std::string> keys{key};
    for (const int code : {1, 127, -127, 128, -128, 300, 556, -300, 2032, -2032}) {
        for (const std::size_t step : {std::size_t{0}, run.steer.size() - 1}) {
            Replay other = run;
            other.steer[step] = static_cast<std::int16_t>(code);
            keys.push_back(Server::RunAdmission::RunKey(other));
        }
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::unique(keys.begin(), keys.end()), keys.end()) << "two runs share a key";
}

}  // namespace
