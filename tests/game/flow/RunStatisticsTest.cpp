/*
 * Plays strings of frame letters into a RunStatistics and checks what it records about each run.
 * Script raises the counters first and then calls Observe once for the same frame, so a new run or
 * a passed break shows up as a counter that differs from the previous frame. The table of cases
 * covers distance, how runs end, continues and game overs; two separate tests cover the highest
 * section, the last one calling Observe directly to vary the course length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/RunStatistics.h"

namespace Halvex::Spiralrun {
namespace {

constexpr int runSections = 6;

// Plays the frames the game would show: '+' a run starts (the game counts it, then its first frame
// is Playing), 'P' playing, 'p' paused, 'D' dead, 'M' menus, 'S' a section break passed while playing.
// The tube's distance grows by 10 in every playing frame and restarts at each run, as the game's does.
struct Script {
    RunStatistics stats;
    float tube = 0;

    // The statistics and the tube distance carry over between calls, so several calls make one
    // continuous session.
    void Play(const std::string& frames) {
        for (char frame : frames) {
            GameState state = GameState::Playing;
            switch (frame) {
                case '+':
                    ++stats.runsStarted;
                    tube = 0;
                    break;
                case 'S':
                    ++stats.sectionsPassed;
                    tube += 10;
                    break;
                case 'P':
                    tube += 10;
                    break;
                case 'p':
                    state = GameState::Paused;
                    break;
                case 'D':
                    state = GameState::Dead;
                    break;
                case 'M':
                    state = GameState::InMenus;
                    tube += 7;  // the menus scroll the tube too
                    break;
                default:
                    // FAIL returns from Play only; the calling test goes on with the frames played
                    // so far.
                    FAIL() << "no frame '" << frame << "'";
            }
            stats.Observe(state, tube, runSections);
        }
    }
};

struct RunCase {
    const char* name;
    const char* frames;
    std::vector<float> distances;
    // Runs parallel to distances and must have the same length, since only the size of distances
    // is checked before both are indexed.
    std::vector<bool> ended;
    int continues;
    int gameOvers;
};

class RunStatisticsRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunStatisticsRuns, EachRunKeepsItsDistanceAndHowItEnded) {
    const RunCase& c = GetParam();
    Script script;
    script.Play(c.frames);
    const RunStatistics& stats = script.stats;
    // Has to stop the test on a mismatch, because the loop indexes the expected values by run.
    ASSERT_EQ(stats.runs.size(), c.distances.size());
    for (std::size_t i = 0; i < stats.runs.size(); ++i) {
        EXPECT_FLOAT_EQ(stats.runs[i].distance, c.distances[i]) << "run " << i;
        EXPECT_EQ(stats.runs[i].ended, c.ended[i]) << "run " << i;
    }
    EXPECT_EQ(stats.continues, c.continues);
    EXPECT_EQ(stats.gameOvers, c.gameOvers);
}

// Playing after Dead with no new run is a continue: "+PPDDPPDDM" flies 20, continues, reaches 40,
// and the menus then make the second death a game over. A script that stops on D leaves the run
// open and counts no game over.
INSTANTIATE_TEST_SUITE_P(
    Lifecycles, RunStatisticsRuns,
    ::testing::Values(RunCase{"NothingPlayedYet", "MMM", {}, {}, 0, 0},
                      RunCase{"CrashThenBackToTheMenus", "MM+PPPDDDMMM", {30}, {true}, 0, 1},
                      RunCase{"ContinuedOnceThenGameOver", "+PPDDPPDDM", {40}, {true}, 1, 1},
                      RunCase{"StillFlyingWhenTheTimeRunsOut", "+PPDDPP", {40}, {false}, 1, 0},
                      RunCase{"OnTheGameOverScreenWhenTheTimeRunsOut", "+PPDD", {20}, {false}, 0, 0},
                      RunCase{"PausedAndResumed", "+PppPDM", {20}, {true}, 0, 1},
                      RunCase{"QuitFromThePauseMenuIsNoGameOver", "+PPppM", {20}, {true}, 0, 0},
                      RunCase{
                          "NewRunStraightFromTheGameOverScreen", "+PPD+PPPD", {20, 30}, {true, false}, 0, 1},
                      RunCase{"TwoRunsWithMenusBetween", "+PDMMMM+PPPPDM", {10, 40}, {true, true}, 0, 2}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RunStatisticsTest, TheHighestSectionCountsOnlyTheRunsOwnBreaksAndStopsAtTheCourseEnd) {
    Script script;
    script.Play("+PSPSPDM");     // two breaks: section 3
    // sectionsPassed is never reset, so it goes from 2 to 10 here; the run's own 8 breaks would
    // give section 9, capped at 6.
    script.Play("+PSSSSSSSSD");  // eight breaks: the course repeats after section 6
    script.Play("+PPD");
    ASSERT_EQ(script.stats.runs.size(), 3u);
    EXPECT_EQ(script.stats.runs[0].highestSection, 3);
    EXPECT_EQ(script.stats.runs[1].highestSection, runSections);
    EXPECT_EQ(script.stats.runs[2].highestSection, 1);
}

TEST(RunStatisticsTest, WithoutAKnownCourseLengthTheSectionIsNotCapped) {
    RunStatistics stats;
    ++stats.runsStarted;
    stats.sectionsPassed = 8;
    stats.Observe(GameState::Playing, 0, 6);
    // The first Observe saw 8, so this run has 17 - 8 = 9 breaks of its own and is in section 10.
    stats.sectionsPassed = 17;
    // A course length of 0 lifts the cap, even though the frame before passed 6.
    stats.Observe(GameState::Playing, 0, 0);
    EXPECT_EQ(stats.runs.back().highestSection, 10);
}

}  // namespace
}  // namespace Halvex::Spiralrun
