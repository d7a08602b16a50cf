#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "tests/support/GameRunner.h"
#include "tests/support/LaunchFixture.h"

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

}  // namespace
