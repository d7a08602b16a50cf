#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/ReplayDriver.h"
#include "game/replay/ReplayStore.h"
#include "game/replay/SimulationVersion.h"
#include "tests/support/GameRunner.h"
#include "tests/support/LaunchFixture.h"
#include "tests/support/TempFolder.h"

namespace {

// The options `spiralrun --headless --autopilot ARGUMENTS` runs with.
App::Options Options(const std::string& arguments) {
    std::vector<std::string> words{"spiralrun", "--headless", "--autopilot"};
    std::istringstream in(arguments);
    for (std::string word; in >> word;) words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    const App::ParseResult parsed = App::CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
    EXPECT_FALSE(parsed.exitCode.has_value()) << arguments;
    return parsed.options;
}

// Plays the game with the autopilot as the headless launch does, with the desktop services in a
// fresh data folder, and gives its summary line up to the frame-time figures, which vary with the
// machine.
std::string Play(const std::string& arguments) {
    const Testing::LaunchFixture launch(Engine::RuntimePlatform::Linux,
                                        Testing::LaunchFixture::Services::Desktop);
    const App::Options options = Options(arguments);
    Testing::GameRunner game(options);
    const long frames =
        static_cast<long>(options.seconds.value_or(60.0) / Testing::GameRunner::frameSeconds + 0.5);
    long played = 0;
    for (; played < frames && !game.runtime().QuitRequested(); ++played) game.Step();
    const std::string summary = App::HeadlessRunner::Summary(played, 0, 0);
    return summary.substr(0, summary.find(" frame_ms_"));
}

class GoldenReplayTest : public ::testing::TestWithParam<const char*> {};

// Same seed, same script, fresh folders: every figure of the summary and the hash of the final game
// state match.
TEST_P(GoldenReplayTest, TheSameSeedPlaysTheSameGameTwice) {
    const std::string first = Play(GetParam());
    const std::string second = Play(GetParam());
    ASSERT_NE(first.find("runs="), std::string::npos) << first;
    ASSERT_NE(first.find(" state="), std::string::npos) << first;
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.find("crashes=0"), std::string::npos) << "the replay should reach a game over";
}

INSTANTIATE_TEST_SUITE_P(Seeds, GoldenReplayTest,
                         ::testing::Values("--seed 5 --seconds 120",
                                           "--seed 7 --difficulty hard --seconds 90"));

// Guards the test above against a seed that is read but never reaches the game.
TEST(GoldenReplaySeedTest, AnotherSeedPlaysAnotherGame) {
    const std::string five = Play("--seed 5 --seconds 120");
    const std::string six = Play("--seed 6 --seconds 120");
    ASSERT_NE(five.find(" state="), std::string::npos) << five;
    ASSERT_NE(six.find(" state="), std::string::npos) << six;
    EXPECT_NE(five, six);
}

// Golden replays: fixed steering on fixed courses, played again in the game's replay launch. Where each
// one ends is the simulation's alone (a change to the menus or the flow moves nothing), so a change
// that moves it is a change of the simulation: bump SimulationVersion::codeRevision and record them
// again, so no replay of the old simulation is taken for a run of the new one.
struct GoldenReplay {
    const char* what;
    Halvex::Spiralrun::Course course;
    int holdSteps;  // the steering goes left, straight, right, each held this long
    const char* simulation;
    const char* state;
};

Halvex::Spiralrun::Course Seeded(std::uint64_t seed, const char* difficulty, float factor) {
    Halvex::Spiralrun::Course course;
    course.kind = Halvex::Spiralrun::Course::Kind::Seeded;
    course.seed = seed;
    course.difficulty = difficulty;
    course.speedFactor = factor;
    return course;
}

// The state, and the distance, where the golden replay's run ends.
std::string PlayGolden(const GoldenReplay& golden) {
    using Halvex::Spiralrun::Replay;
    Replay run;
    run.simulationVersion = Halvex::Spiralrun::SimulationVersion::Current();
    run.course = golden.course;
    for (int step = 0; step < 3000; ++step)
        run.steer.push_back(static_cast<std::int16_t>(127 * ((step / golden.holdSteps) % 3 - 1)));
    // The ghost's track plays no part in the run; the file holds one sample every trackInterval steps.
    run.track.assign(run.Steps() / Replay::trackInterval + 1, {});
    const Testing::TempFolder folder("golden");
    const std::filesystem::path file = folder.path() / "golden.replay";
    std::string problem;
    EXPECT_TRUE(Halvex::Spiralrun::ReplayStore::Write(file, run, problem)) << problem;
    const Testing::LaunchFixture launch(Engine::RuntimePlatform::Linux,
                                        Testing::LaunchFixture::Services::Desktop);
    App::Options options;
    options.headless = true;
    options.replay = file.string();
    Testing::GameRunner game(options);
    const App::ReplayDriver& driver = *game.game().Replaying();
    EXPECT_TRUE(game.StepUntil([&driver] { return driver.Done(); }, driver.SecondsNeeded())) << golden.what;
    return fmt::format("{:016x} {:.3f}", driver.ReplayedHash(), driver.ReplayedDistance());
}

TEST(GoldenReplayVersionTest, EachGoldenReplayEndsWhereItsSimulationRecordedIt) {
    const GoldenReplay goldens[] = {
        {"seeded course 5, medium, weaving every 40 steps", Seeded(5, "medium", 1.0f), 40,
         "1.23a97c60556a0507", "f7a982e0b01be08e 162.881"},
        {"seeded course 7, hard, weaving every 25 steps", Seeded(7, "hard", 1.25f), 25, "1.23a97c60556a0507",
         "3536a8f0fa95ac6e 613.719"},
        {"the daily course of 2026-03-01, weaving every 60 steps",
         Halvex::Spiralrun::Course::Daily("2026-03-01", 1.0f), 60, "1.23a97c60556a0507",
         "d3d4f51a98916a50 312.100"},
    };
    const std::string simulation = Halvex::Spiralrun::SimulationVersion::Current();
    for (const GoldenReplay& golden : goldens) {
        const std::string state = PlayGolden(golden);
        if (simulation != golden.simulation) {
            ADD_FAILURE() << "the run-deciding assets or the code revision changed: the simulation is now "
                          << simulation << "; record the golden replays for it (" << golden.what
                          << " ends at " << state << ")";
            continue;
        }
        EXPECT_EQ(state, golden.state)
            << golden.what << ": the run ends elsewhere in the same simulation " << simulation
            << "; bump SimulationVersion::codeRevision and record the golden replays again";
    }
}

}  // namespace
