#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/gameservices/LeaderboardSummary.h"
#include "sdk/gameservices/LocalLeaderboard.h"
#include "tests/sdk/PlatformTestFolder.h"

namespace Platform {
namespace {

// 2024-03-10 00:00:00 UTC.
constexpr std::int64_t march10 = 1710028800000LL;
constexpr std::int64_t now = march10 + 12 * 60 * 60 * 1000;

std::vector<std::string> Shown(const std::vector<LeaderboardScore>& runs) {
    std::vector<std::string> lines;
    for (const auto& run : runs)
        lines.push_back(run.runId + " " + run.context + " " + std::to_string(run.score) + " @" +
                        std::to_string(run.startedMs));
    return lines;
}

std::string Id(int n) {
    std::string id = std::to_string(n);
    return std::string(32 - id.size(), '0') + id;
}

// 40 runs over two days and three courses, with ties and one run continued to a higher score.
std::vector<LeaderboardScore> Runs() {
    std::vector<LeaderboardScore> runs;
    const char* courses[] = {"easy", "hard", "daily"};
    for (int n = 0; n < 40; ++n) {
        runs.push_back({(n * 37) % 23 * 10, courses[n % 3],
                        march10 - LeaderboardSummary::dayMs + n * 3'000'000LL, Id(n)});
    }
    runs.push_back({900, "hard", runs[7].startedMs, runs[7].runId});
    runs.push_back({950, "daily", runs[38].startedMs, runs[38].runId});
    return runs;
}

// Runs still waiting to be written show as if the leaderboard held them: the standings of the file
// holding some runs, with the others included, are those of a file holding them all.
TEST(LeaderboardSummaryTest, IncludedRunsShowAsIfTheLeaderboardHeldThem) {
    const std::vector<LeaderboardScore> runs = Runs();
    Testing::PlatformTestFolder folder;
    LocalLeaderboard everyRun(folder / "all.sqlite3");
    for (const auto& run : runs) ASSERT_EQ(everyRun.Submit(run), std::nullopt);
    const LeaderboardSummary expected = everyRun.Summary(now);
    ASSERT_EQ(expected.best.size(), LeaderboardSummary::bestCount);
    ASSERT_EQ(expected.recent.size(), LeaderboardSummary::recentCount);

    struct Split {
        const char* name;
        std::size_t inFile;  // the first runs are in the file, the rest wait
    };
    for (const Split& split : {Split{"nothing in the file", 0}, Split{"the continued run waits", 40},
                               Split{"half waits", 20}, Split{"the last one waits", 41}}) {
        SCOPED_TRACE(split.name);
        LocalLeaderboard some(folder / (std::to_string(split.inFile) + ".sqlite3"));
        for (std::size_t i = 0; i < split.inFile; ++i) ASSERT_EQ(some.Submit(runs[i]), std::nullopt);
        LeaderboardSummary summary = some.Summary(now);
        for (std::size_t i = split.inFile; i < runs.size(); ++i) summary.Include(runs[i], now);
        EXPECT_EQ(Shown(summary.best), Shown(expected.best));
        EXPECT_EQ(Shown(summary.recent), Shown(expected.recent));
        EXPECT_EQ(Shown(summary.bestToday), Shown(expected.bestToday));
        // The file's per-course best names any run of the best score; the score is what shows.
        ASSERT_EQ(summary.bestPerContext.size(), expected.bestPerContext.size());
        for (std::size_t i = 0; i < summary.bestPerContext.size(); ++i) {
            EXPECT_EQ(summary.bestPerContext[i].context, expected.bestPerContext[i].context);
            EXPECT_EQ(summary.bestPerContext[i].score, expected.bestPerContext[i].score);
        }
    }
}

}  // namespace
}  // namespace Platform
