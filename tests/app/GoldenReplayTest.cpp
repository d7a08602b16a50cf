#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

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
Replay Play(const std::string& arguments, const std::filesystem::path& data) {
    std::filesystem::remove_all(data);
    const std::string command = std::string("env SDL_AUDIODRIVER=dummy ") + SPIRALRUN_EXECUTABLE +
                                " --headless --autopilot " + arguments + " --data-dir " + data.string() + " 2>&1";
    Replay replay;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return replay;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) replay.output += buffer.data();
    const int status = pclose(pipe);
    replay.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    replay.figures = Figures(replay.output);
    std::filesystem::remove_all(data);
    return replay;
}

class GoldenReplayTest : public ::testing::TestWithParam<const char*> {
protected:
    // One folder per case, run and process: CTest runs the cases side by side, and other checkouts'
    // suites may run at the same time on the same machine.
    std::filesystem::path Folder(const std::string& run) const {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        return std::filesystem::temp_directory_path() /
               ("spiralrun-golden-" + std::to_string(::getpid()) + "-" + name + "-" + run);
    }
};

// Same seed, same script, fresh folders: every figure of the summary and the hash of the final game
// state match.
TEST_P(GoldenReplayTest, TheSameSeedPlaysTheSameGameTwice) {
    const Replay first = Play(GetParam(), Folder("first"));
    const Replay second = Play(GetParam(), Folder("second"));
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
    const auto folder =
        std::filesystem::temp_directory_path() / ("spiralrun-golden-other-seed-" + std::to_string(::getpid()));
    const Replay five = Play("--seed 5 --seconds 120", folder);
    const Replay six = Play("--seed 6 --seconds 120", folder);
    ASSERT_FALSE(five.figures.empty()) << five.output;
    ASSERT_FALSE(six.figures.empty()) << six.output;
    EXPECT_NE(five.figures, six.figures);
}

}  // namespace
