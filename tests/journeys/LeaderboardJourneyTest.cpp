/*
 * Plays whole games through a Journey and checks that the leaderboard shows the runs just flown.
 * PlayARun returns the metres the HUD showed, and the tests hold that number against the rows, the
 * course bests, the plot and the analytics file. Both PlayARun and OpenScores start by waiting for
 * the main menu, and OpenScores leaves the board open, so a test has to close it before flying
 * again. Distances are compared within one metre. The later tests cover a database locked by
 * another connection and a tap in a touch browser.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/system/Application.h"
#include "engine/ui/RectTransform.h"
#include "tests/journeys/Journey.h"

namespace {

using Engine::Key;
using Journeys::Journey;

constexpr const char* scoresButton = "MainMenu/Panel/LeadersButton";
constexpr const char* panel = "Canvas/LeaderboardPanel";
constexpr const char* closeButton = "LeaderboardPanel/CloseButton";
constexpr const char* emptyMessage = "LeaderboardPanel/BestRuns/Empty";
// The next three paths end in a slash so that a row's or bar's name can be appended, as in Rows/ +
// Row1/Distance.
constexpr const char* rows = "LeaderboardPanel/BestRuns/Rows/";
constexpr const char* courses = "LeaderboardPanel/CourseBests/Rows/";
constexpr const char* bars = "LeaderboardPanel/LastRuns/Plot/";
// The caption of a course with no run. It holds no digit, so it is compared as text and not
// through Metres.
constexpr const char* noScore = "\u2014";

// The whole metres in a caption such as "1 234 m".
int Metres(const std::string& caption) {
    // Keeps the digits and drops everything else, so "1 234 m" gives 1234 whatever character
    // separates the thousands. A caption without digits gives -1, which no distance can equal.
    std::string digits;
    for (const char c : caption) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits.empty() ? -1 : std::stoi(digits);
}

// The date as the board writes it, in UTC so that the machine's time zone does not matter. Ten
// characters and the terminator fit the buffer of 16.
std::string TodayUtc() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

// The engine analytics' events of that name, as their lines in the data folder read.
std::vector<std::string> EngineEvents(const Journey& journey, const std::string& name) {
    std::ifstream in(journey.DataFolder() / "analytics-engine.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // A plain text match on the line, so it depends on there being no space after the colon.
        // The closing quote keeps out longer names that begin the same way. A file that cannot be
        // opened gives an empty list.
        if (line.find("\"event\":\"" + name + "\"") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// The bar must exist, as the found object is used at once. The height is in layout units and
// serves only to compare bars with each other; -1 means the object has no RectTransform.
float BarHeight(const std::string& bar) {
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(Journey::Find(bars + bar)->transform());
    return rect != nullptr ? rect->sizeDelta().y : -1.0f;
}

void OpenScores(Journey& journey) {
    ASSERT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    journey.Click(scoresButton);
    // A failed ASSERT leaves this helper only, and the calling test goes on.
    ASSERT_TRUE(journey.Until([&] { return journey.Reachable(closeButton); }, 2)) << "SCORES opens nothing";
    EXPECT_EQ(journey.Screen(), "") << "the main menu has made way";
}

// One run flown straight on until the crash, back to the main menu; the metres the HUD showed last.
int PlayARun(Journey& journey, const std::string& difficultyButton) {
    // EXPECT throughout, because googletest allows ASSERT only in functions that return void.
    EXPECT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    journey.Click("MainMenu/Panel/PlayButton");
    EXPECT_TRUE(journey.Until([&] { return journey.Reachable(difficultyButton); }, 2));
    journey.Click(difficultyButton);
    float shown = 0;
    EXPECT_TRUE(journey.Until(
        [&] {
            // The condition doubles as a sampler: each check keeps the largest distance seen.
            // Readings of 310, 312 and then none, once the HUD has gone, leave 312.
            shown = std::max(shown, journey.DistanceShown().value_or(0.0f));
            return journey.Screen() == "RestartMenu";
        },
        90))
        << "the craft never crashed";
    journey.Wait(1.5);
    journey.Click("RestartMenu/Panel/MenuButton");
    EXPECT_TRUE(journey.UntilScreen("MainMenu", 5)) << "the game-over screen leads back to the menu";
    // The fraction is cut off, so 312.8 becomes 312.
    return static_cast<int>(shown);
}

TEST(LeaderboardJourney, ScoresShowsTheRunsJustPlayedAndBackOrCloseLeadToTheMainMenu) {
    Journey journey;
    OpenScores(journey);
    EXPECT_TRUE(journey.Shows(emptyMessage)) << "a first launch has no runs";
    EXPECT_FALSE(journey.Shows(std::string(rows) + "Row1"));
    // The board has to close here, since the next run starts from the main menu.
    journey.Press(Key::Escape);
    ASSERT_TRUE(journey.UntilScreen("MainMenu", 2)) << "Escape closes the leaderboard";
    EXPECT_FALSE(journey.Shows(panel));
    EXPECT_FALSE(journey.Quitted()) << "the back key closed the screen, not the game";

    // The order matters: the plot below expects the easy run as Bar1 and the hard one as Bar2.
    const int easy = PlayARun(journey, "DifficultyPanel/EasyButton");
    const int hard = PlayARun(journey, "DifficultyPanel/HardButton");
    ASSERT_GT(easy, 0);
    ASSERT_GT(hard, 0);

    OpenScores(journey);
    EXPECT_FALSE(journey.Shows(emptyMessage));
    // Which run flies farther is not fixed, so the expected rows follow the result. With easy 300
    // and hard 420, Row1 is 420 HARD and Row2 is 300 EASY; on a tie the later run, the hard one,
    // is expected first.
    const bool hardFirst = hard >= easy;
    const std::string first = std::string(rows) + "Row1/";
    const std::string second = std::string(rows) + "Row2/";
    EXPECT_NEAR(Metres(journey.Caption(first + "Distance")), std::max(easy, hard), 1);
    EXPECT_EQ(journey.Caption(first + "Course"), hardFirst ? "HARD" : "EASY");
    EXPECT_NEAR(Metres(journey.Caption(second + "Distance")), std::min(easy, hard), 1);
    EXPECT_EQ(journey.Caption(second + "Course"), hardFirst ? "EASY" : "HARD");
    EXPECT_EQ(journey.Caption(first + "Date"), TodayUtc());
    EXPECT_FALSE(journey.Shows(std::string(rows) + "Row3")) << "two runs, two rows";
    EXPECT_NEAR(Metres(journey.Caption(std::string(courses) + "easy/Value")), easy, 1);
    EXPECT_NEAR(Metres(journey.Caption(std::string(courses) + "hard/Value")), hard, 1);
    EXPECT_EQ(journey.Caption(std::string(courses) + "medium/Value"), noScore);
    EXPECT_EQ(journey.Caption(std::string(courses) + "today/Value"), noScore) << "no daily run today";
    // The plot: the easy run first, then the hard one, the longer one taller.
    EXPECT_TRUE(journey.Shows(std::string(bars) + "Bar1"));
    EXPECT_TRUE(journey.Shows(std::string(bars) + "Bar2"));
    EXPECT_FALSE(journey.Shows(std::string(bars) + "Bar3"));
    // Compares two truths, so either outcome can pass: if the hard run is not longer, its bar must
    // not be taller.
    EXPECT_EQ(BarHeight("Bar2") > BarHeight("Bar1"), hard > easy);
    (void)journey.Screenshot("leaderboard");
    // Two openings so far, the empty board and this one. The size is asserted first because the
    // second event is indexed below.
    const auto shown = EngineEvents(journey, "LeaderboardShown");
    ASSERT_EQ(shown.size(), 2u) << "each opening is an analytics event";
    EXPECT_NE(shown[1].find("\"runs\":2"), std::string::npos) << shown[1];

    journey.Click(closeButton);
    ASSERT_TRUE(journey.UntilScreen("MainMenu", 2)) << "the close button leads back";
    EXPECT_FALSE(journey.Shows(panel));

    journey.Restart();
    OpenScores(journey);
    EXPECT_NEAR(Metres(journey.Caption(first + "Distance")), std::max(easy, hard), 1)
        << "the leaderboard outlives the launch";
}

// Another program holds the leaderboard locked while a run ends: the run waits in the outbox, and
// SCORES shows it all the same, before and after the lock goes.
TEST(LeaderboardJourney, ARunWaitingForALockedLeaderboardShowsOnScores) {
    Journey journey;
    // Opening the board first matters: sqlite3_open would otherwise create an empty file of its
    // own.
    OpenScores(journey);  // the leaderboard file exists from here
    journey.Press(Key::Escape);
    sqlite3* otherProgram = nullptr;
    ASSERT_EQ(sqlite3_open((journey.DataFolder() / "leaderboard.sqlite3").c_str(), &otherProgram), SQLITE_OK);
    // IMMEDIATE takes SQLite's write lock at once, while a plain BEGIN would take none until its
    // first statement. Other connections can still read, but none can write until the ROLLBACK.
    ASSERT_EQ(sqlite3_exec(otherProgram, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const int metres = PlayARun(journey, "DifficultyPanel/HardButton");
    ASSERT_GT(metres, 0);
    OpenScores(journey);
    const std::string first = std::string(rows) + "Row1/";
    EXPECT_FALSE(journey.Shows(emptyMessage)) << "the waiting run is the player's";
    EXPECT_NEAR(Metres(journey.Caption(first + "Distance")), metres, 1);
    EXPECT_EQ(journey.Caption(first + "Course"), "HARD");
    EXPECT_NEAR(Metres(journey.Caption(std::string(courses) + "hard/Value")), metres, 1);
    EXPECT_TRUE(journey.Shows(std::string(bars) + "Bar1"));
    journey.Press(Key::Escape);
    // Nothing was written in this transaction, so rolling back only frees the lock. It has to go
    // before the restart, so that the new launch can write the waiting run.
    sqlite3_exec(otherProgram, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otherProgram);

    journey.Restart();
    OpenScores(journey);
    EXPECT_NEAR(Metres(journey.Caption(first + "Distance")), metres, 1) << "once written, still shown";
    EXPECT_FALSE(journey.Shows(std::string(rows) + "Row2")) << "shown once, not once from each place";
}

// A phone's browser counts as a touch platform, and still has the game's own board to show.
TEST(LeaderboardJourney, ATapOnScoresInATouchBrowserOpensTheBoard) {
    Journey journey;
    // Set through static calls and not on the journey, so the last lines of the test put the
    // values back for whatever runs next in this process.
    Engine::Application::platform(Engine::RuntimePlatform::WebGL);
    Engine::Application::hasTouchScreen(true);
    ASSERT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    journey.Tap(scoresButton);
    // EXPECT and not ASSERT, so that the two resets below run even if the board stays shut.
    EXPECT_TRUE(journey.Until([&] { return journey.Reachable(closeButton); }, 2)) << "SCORES opens nothing";
    Engine::Application::hasTouchScreen(false);
    Engine::Application::platform(Engine::RuntimePlatform::Linux);
}

}  // namespace
