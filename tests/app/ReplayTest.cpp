/*
 * Records daily runs, plays the files again and checks that a replay ends in the state hash it
 * holds, or that the launch fails with a message saying why. One bot run is made for the whole
 * ReplayTest suite, and its tests read, copy or alter that file before handing it to a new launch
 * of the game. The later tests run the game inside this process instead, so that they can read its
 * steering and level blocks directly. Both ways fix the date through SPIRALRUN_TODAY, because the
 * date picks the daily course and appears in the replay's file name.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Transform.h"
#include "game/flow/GameManager.h"
#include "game/flow/RunStatistics.h"
#include "game/player/PlayerControl.h"
#include "game/replay/DailyCourse.h"
#include "game/replay/ReplayStore.h"
#include "game/services/TolController.h"
#include "game/settings/StorageKeys.h"
#include "game/settings/TolPlayerPrefs.h"
#include "game/world/LevelBlock.h"
#include "game/world/LevelManager.h"
#include "tests/app/RunCommand.h"
#include "tests/support/GameRunner.h"
#include "tests/support/LaunchFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using Halvex::Spiralrun::Replay;
using Halvex::Spiralrun::ReplayStore;

using Outcome = Testing::CommandOutcome;

// The arguments reach the shell unquoted, so a path among them must hold no spaces.
Outcome RunGame(const std::string& arguments) {
    return Testing::RunCommand(
        "env SDL_AUDIODRIVER=dummy SPIRALRUN_TODAY=2026-03-01 " SPIRALRUN_EXECUTABLE " " + arguments);
}

// The hash is padded to 16 hex digits, so 0xab gives " state=00000000000000ab ". The spaces at
// both ends make a search match the whole field and not a part of a longer one.
std::string StateField(std::uint64_t hash) {
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), " state=%016llx ", static_cast<unsigned long long>(hash));
    return text.data();
}

// Returns the first line that starts with the prefix; rfind with position 0 tests only the start
// of the line. Without such a line the result is empty, so a search for a field in it fails.
std::string SummaryLine(const std::string& output) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("summary: ", 0) == 0) return line;
    }
    return {};
}

// One autopilot daily run of a minute, recorded once for the whole suite.
class ReplayTest : public ::testing::Test {
protected:
    // The outcome is only kept here; the first test asserts its exit code. Without the recording,
    // the tests that read the file fail too.
    static void SetUpTestSuite() {
        data = new Testing::TempFolder("replay");
        recorded = RunGame("--headless --autopilot --daily --seed 3 --seconds 60 --data-dir " +
                           data->path().string());
    }
    static void TearDownTestSuite() {
        delete data;
        data = nullptr;
    }
    // The date in the name is the one RunGame sets, so the two have to change together.
    static std::filesystem::path File() { return data->path() / "replays" / "daily-2026-03-01.replay"; }
    static std::filesystem::path Copy(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = data->path() / name;
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before a launch reads the path.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Bytes() {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Seed 99 differs from the recording's 3, so a run that depended on the launch's seed would
    // not reach the recorded state.
    static std::string ReplayArguments(const std::filesystem::path& file) {
        return "--headless --replay " + file.string() + " --seed 99 --data-dir " + data->path().string();
    }
    // A pointer, so that the folder is made and removed with the suite, while gtest builds a new
    // fixture object for each test.
    static inline Testing::TempFolder* data = nullptr;
    static inline Outcome recorded;
};

// Played again in another launch (another seed for everything outside the course), the run ends in
// the state it recorded, and the summary prints that state.
TEST_F(ReplayTest, ADailyRunLeavesAReplayThatPlaysAgainToTheRecordedState) {
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    ASSERT_TRUE(std::filesystem::exists(File())) << recorded.output;
    std::string problem;
    const std::optional<Replay> replay = ReplayStore::Read(File(), problem);
    ASSERT_TRUE(replay) << problem;
    EXPECT_GT(replay->Steps(), 500U);
    EXPECT_EQ(replay->course.Label(), "daily");
    EXPECT_TRUE(replay->autopilot) << "the bot's run is marked, so it is never sent to a board";
    const Outcome again = RunGame(ReplayArguments(File()));
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(SummaryLine(again.output).find(StateField(replay->stateHash)), std::string::npos)
        << again.output;
}

// Whatever a line of the store holds for `key` (empty when it has none), read by a program of its own.
std::string StoredValue(const std::filesystem::path& store, const std::string& key) {
    // A missing store, table or row comes back as the empty string. Opening read-only also keeps
    // the check from creating the file it looks for. The key is pasted into the SQL, so it must
    // hold no single quote.
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        const std::string sql = "SELECT value FROM prefs WHERE key = '" + key + "'";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW) {
            // Copied at once, because SQLite's text pointer ends with the statement finalized
            // below.
            value = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        }
        sqlite3_finalize(query);
    }
    // SQLite can hand out a handle even when opening fails, so it is closed on both paths; closing
    // null does nothing.
    sqlite3_close(db);
    return value;
}

// A replay is evidence of a run: played in another player's data folder it sets no record, keeps no
// replay, files no leaderboard row and counts no game in the analytics.
TEST_F(ReplayTest, PlayingAReplayWritesNoRecordRunOrEventToTheDataFolder) {
    Testing::TempFolder other{"replayed"};
    const Outcome outcome =
        RunGame("--headless --replay " + File().string() + " --data-dir " + other.path().string());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(SummaryLine(outcome.output).find(" record=0.0 "), std::string::npos) << outcome.output;
    for (const std::string& key :
         {std::string(StorageKeys::recordDistanceKey), std::string(StorageKeys::highScoreAchievedCountKey),
          Tol::TolPlayerPrefs::GetKey(StorageKeys::highScoreKey)}) {
        EXPECT_EQ(StoredValue(other / "prefs.sqlite3", key), "") << key;
    }
    EXPECT_FALSE(std::filesystem::exists(other / "replays"));
    for (const char* events : {"analytics-engine.jsonl", "analytics-backend.jsonl"}) {
        // An empty events file is accepted. The existence check comes first because file_size
        // throws for a missing file.
        EXPECT_FALSE(std::filesystem::exists(other / events) &&
                     std::filesystem::file_size(other / events) > 0)
            << events;
    }
}

TEST_F(ReplayTest, AFileWithOneByteChangedExitsOneWithOneLineNamingIt) {
    std::string bytes = Bytes();
    ASSERT_GT(bytes.size(), 200U);
    // Flipping one bit changes the byte whatever it held: 0x41 becomes 0x51. With more than 200
    // bytes, the middle is at byte 100 or later.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
    const std::filesystem::path broken = Copy("changed.replay", bytes);
    const Outcome outcome = RunGame(ReplayArguments(broken));
    EXPECT_EQ(outcome.exitCode, 1);
    // Compares the whole output, so a summary line or a second message would fail the test.
    EXPECT_EQ(outcome.output,
              "spiralrun: replay " + broken.string() + ": damaged: checksum does not match\n");
}

// A sound file whose run does not end where it says (here: recorded on another day's course) is
// played, and the launch says how it differs.
TEST_F(ReplayTest, ARunThatEndsElsewhereThanRecordedExitsOne) {
    std::string problem;
    std::optional<Replay> replay = ReplayStore::Read(File(), problem);
    ASSERT_TRUE(replay) << problem;
    // Only the course's day changes; the speed factor, the steering and the recorded state hash
    // stay. Writing it through ReplayStore gives a file that loads, so the difference shows only
    // when the run is played.
    replay->course = Halvex::Spiralrun::Course::Daily("2026-03-02", replay->course.speedFactor);
    const std::filesystem::path moved = data->path() / "other-day.replay";
    ASSERT_TRUE(ReplayStore::Write(moved, *replay, problem)) << problem;
    const Outcome outcome = RunGame(ReplayArguments(moved));
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
    // Here a colon follows "replay" directly, while the messages about unreadable files put the
    // path there.
    EXPECT_NE(outcome.output.find("spiralrun: replay: "), std::string::npos) << outcome.output;
    EXPECT_FALSE(SummaryLine(outcome.output).empty()) << "the summary line still comes";
}

TEST_F(ReplayTest, AMissingOrForeignFileIsOneLineAndExitOne) {
    const std::filesystem::path foreign = Copy("notes.replay", "just some text, not a run\n");
    for (const std::filesystem::path& file : {data->path() / "nothing.replay", foreign}) {
        const Outcome outcome = RunGame(ReplayArguments(file));
        EXPECT_EQ(outcome.exitCode, 1) << file;
        EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;
        EXPECT_EQ(outcome.output.rfind("spiralrun: replay " + file.string() + ": ", 0), 0U) << outcome.output;
    }
}

// Tilt steers past a finger's full turn, and the replay holds what it steered: a phone's tilted daily
// run, flown by the bot in this process, plays again in another launch to the state it recorded.
TEST(TiltReplayTest, ATiltedPhoneRunPlaysAgainToItsRecordedState) {
    // Set before the launch, since this game runs in the test's own process and does not go
    // through RunGame.
    setenv("SPIRALRUN_TODAY", "2026-03-01", 1);
    const Testing::LaunchFixture launch;
    const char* argv[] = {"spiralrun", "--headless", "--autopilot", "--daily", "--platform", "android"};
    {
        // The inner block ends the game before its replay file is read below.
        Testing::GameRunner game(App::CommandLine::Parse(6, argv).options);
        Tol::TolPlayerPrefs::SetInt(Tol::TolController::controlsKey, 1);
        using Halvex::Spiralrun::RunStatistics;
        // A reference, so the conditions below see runs added later; a copy would stay as it is
        // now.
        const auto& runs = RunStatistics::Instance().runs;
        ASSERT_TRUE(game.StepUntil([&] { return !runs.empty(); }, 30));
        // The run may crash by itself within the limit; otherwise quitting ends it, so that a
        // finished run is there to read either way.
        if (!game.StepUntil([&] { return runs[0].ended; }, 40))
            Halvex::Spiralrun::GameManager::instance->QuitGame();
        game.Step(2);
    }
    unsetenv("SPIRALRUN_TODAY");
    const std::filesystem::path file = launch.folder() / "replays" / "daily-2026-03-01.replay";
    std::string problem;
    const std::optional<Replay> replay = ReplayStore::Read(file, problem);
    ASSERT_TRUE(replay) << problem;
    // Compares sizes without the sign, so of 3, -9 and 5 it picks -9.
    const auto steepest = std::max_element(replay->steer.begin(), replay->steer.end(),
                                           [](int a, int b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*steepest), Halvex::Spiralrun::PlayerControl::steerSteps)
        << "the bot tilted past a full touch's turn";
    // The new launch gets an empty data folder and neither the platform nor the controls setting,
    // so the replay file has to be enough by itself.
    const Testing::TempFolder elsewhere("tilt-replay");
    const Outcome again =
        RunGame("--headless --replay " + file.string() + " --data-dir " + elsewhere.path().string());
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(SummaryLine(again.output).find(StateField(replay->stateHash)), std::string::npos)
        << again.output;
}

// The pieces and turns the first stretch of a daily run is laid out with.
std::vector<std::string> DailyLayout(const std::string& date, unsigned long long seed) {
    setenv("SPIRALRUN_TODAY", date.c_str(), 1);
    const Testing::LaunchFixture launch;
    const char* argv[] = {"spiralrun", "--headless", "--daily"};
    App::Options options = App::CommandLine::Parse(3, argv).options;
    options.seed = seed;
    Testing::GameRunner game(options);
    using Halvex::Spiralrun::GameManager;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(game.StepUntil(
        [] { return GameManager::CurrentState() == Halvex::Spiralrun::GameState::Playing; }, 5));
    game.Step(2);
    unsetenv("SPIRALRUN_TODAY");
    std::vector<std::string> layout;
    for (const auto& block : GameManager::LevelManager()->activeBlocks) {
        // Adding a half before the cast rounds angles from zero up to whole degrees: 89.7 gives
        // "@90". Tiny float differences then seldom make two layouts unequal.
        layout.push_back(block->gameObject()->name() + "@" +
                         std::to_string(static_cast<int>(block->transform()->localEulerAngles().z + 0.5f)));
    }
    return layout;
}

TEST(DailyCourseLayoutTest, OneDayLaysOutTheSameTubeInEveryLaunchAndAnotherDayAnother) {
    const std::vector<std::string> first = DailyLayout("2026-03-01", 1);
    // Guards the comparisons below: two empty layouts would be equal and prove nothing.
    ASSERT_GE(first.size(), 8U);
    EXPECT_EQ(DailyLayout("2026-03-01", 12345), first) << "the launch's own seed changes nothing";
    // The seed is the same as in the first layout, so only the date can account for the
    // difference.
    EXPECT_NE(DailyLayout("2026-03-02", 1), first);
}

}  // namespace
