#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace {

struct Replay {
    int exitCode = -1;
    std::string output;
    std::string figures;  // the summary line up to the frame-time figures, which vary with the machine
};

std::string Figures(const std::string& output) {
    const std::size_t start = output.find("summary: ");
    if (start == std::string::npos) return {};
    const std::size_t end = output.find(" frame_ms_", start);
    return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Plays the real game with the autopilot in a fresh data folder.
Replay Play(const std::string& arguments) {
    const Testing::TempFolder data("golden");
    const std::string command = std::string("env SDL_AUDIODRIVER=dummy ") + SPIRALRUN_EXECUTABLE +
                                " --headless --autopilot " + arguments + " --data-dir " +
                                data.path().string() + " 2>&1";
    Replay replay;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return replay;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) replay.output += buffer.data();
    const int status = pclose(pipe);
    replay.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    replay.figures = Figures(replay.output);
    return replay;
}

class GoldenReplayTest : public ::testing::TestWithParam<const char*> {};

// Same seed, same script, fresh folders: every figure of the summary and the hash of the final game
// state match.
TEST_P(GoldenReplayTest, TheSameSeedPlaysTheSameGameTwice) {
    const Replay first = Play(GetParam());
    const Replay second = Play(GetParam());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    ASSERT_NE(first.figures.find("runs="), std::string::npos) << first.output;
    ASSERT_NE(first.figures.find(" state="), std::string::npos) << first.output;
    EXPECT_EQ(first.figures, second.figures);
    EXPECT_EQ(first.figures.find("crashes=0"), std::string::npos) << "the replay should reach a game over";
}

INSTANTIATE_TEST_SUITE_P(Seeds, GoldenReplayTest,
                         ::testing::Values("--seed 5 --seconds 120", "--seed 7 --difficulty hard --seconds 90"));

// Guards the test above against a seed that is read but never reaches the game.
TEST(GoldenReplaySeedTest, AnotherSeedPlaysAnotherGame) {
    const Replay five = Play("--seed 5 --seconds 120");
    const Replay six = Play("--seed 6 --seconds 120");
    ASSERT_FALSE(five.figures.empty()) << five.output;
    ASSERT_FALSE(six.figures.empty()) << six.output;
    EXPECT_NE(five.figures, six.figures);
}

}  // namespace
