#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/RunCommand.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> LinesWith(const std::string& output, const std::string& word) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.find(word) != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// Warning and error lines by the subsystem that wrote them: the text before the message's first colon.
std::map<std::string, std::vector<std::string>> ProblemLinesBySubsystem(const std::string& output) {
    std::map<std::string, std::vector<std::string>> lines;
    for (const char* level : {"[warning] ", "[error] "}) {
        for (const std::string& line : LinesWith(output, level)) {
            const std::string message = line.substr(line.find(level) + std::string(level).size());
            lines[message.substr(0, message.find(':'))].push_back(line);
        }
    }
    return lines;
}

// A folder that takes no writes is news once per subsystem, not once per write.
void ExpectAtMostOneLinePerSubsystem(const std::string& output) {
    for (const auto& [subsystem, lines] : ProblemLinesBySubsystem(output)) {
        EXPECT_EQ(lines.size(), 1U) << subsystem << " repeats itself:\n" << output;
    }
}

// Record figure of the summary line ("… record=123.4 …"), or -1 without one.
double SummaryRecord(const std::string& output) {
    const std::size_t at = output.find(" record=");
    return at == std::string::npos ? -1 : std::stod(output.substr(at + 8));
}

// The game running in the background, its output going to a file, so a test can act on it mid-run.
class RunningGame {
public:
    RunningGame(const std::string& arguments, const fs::path& outputFile) : outputFile_(outputFile) {
        const std::string command = std::string("exec env SDL_AUDIODRIVER=dummy ") + SPIRALRUN_EXECUTABLE +
                                    " " + arguments + " >" + outputFile.string() + " 2>&1";
        pid_ = fork();
        if (pid_ == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~RunningGame() {
        if (pid_ > 0 && !finished_) {
            kill(pid_, SIGKILL);
            Wait();
        }
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    [[nodiscard]] bool Started() const { return pid_ > 0; }
    void Kill() { kill(pid_, SIGKILL); }
    // Exit code, or -(signal) when a signal ended it.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        finished_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    [[nodiscard]] std::string Output() const { return ReadAll(outputFile_); }

private:
    fs::path outputFile_;
    pid_t pid_ = -1;
    bool finished_ = false;
};

// Waits for the game to log an analytics event of `name` in its data folder; false if it never does.
bool WaitForEvent(const fs::path& data, const std::string& name) {
    const std::string needle = "\"event\":\"" + name + "\"";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (ReadAll(data / "analytics-engine.jsonl").find(needle) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class FaultsTest : public ::testing::Test {
protected:
    using Finished = Testing::CommandOutcome;
    // Runs the game to its end; `limits` are shell commands run before it (ulimit, trap).
    Finished RunToEnd(const std::string& limits, const std::string& arguments) const {
        const std::string command = limits + " exec env SDL_AUDIODRIVER=dummy " + SPIRALRUN_EXECUTABLE + " " +
                                    arguments + " --data-dir " + data.string();
        return Testing::RunCommand("sh -c '" + command + "'");
    }

    Testing::TempFolder root{"faults"};
    fs::path data = root / "data";
};

// Writes fail with the disk "full" (root ignores file modes, a size limit of zero does not): the game plays
// on.
TEST_F(FaultsTest, AFolderThatTakesNoWritesLetsTheGamePlayWithOneLineAboutTheStore) {
    fs::create_directories(data);
    const Finished run =
        RunToEnd("trap \"\" XFSZ; ulimit -f 0;", "--headless --autopilot --seed 5 --seconds 60");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("summary: "), std::string::npos) << run.output;
    EXPECT_GT(SummaryRecord(run.output), 0) << "the record is kept in memory\n" << run.output;
    const auto storeLines = LinesWith(run.output, "prefs.sqlite3");
    ASSERT_EQ(storeLines.size(), 1U) << run.output;
    EXPECT_TRUE(storeLines[0].find("[error]") != std::string::npos ||
                storeLines[0].find("[warning]") != std::string::npos)
        << storeLines[0];
    EXPECT_EQ(fs::file_size(data / "prefs.sqlite3"), 0U)
        << "nothing reached the disk, so nothing was half-written";
    ExpectAtMostOneLinePerSubsystem(run.output);
}

// The disk fills up between two launches: the second cannot write a byte, yet plays with the record
// the first one saved.
TEST_F(FaultsTest, AFullDiskStillLetsTheGameReadTheSavedRecord) {
    const Finished first = RunToEnd("", "--headless --autopilot --seed 5 --seconds 60");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_GT(SummaryRecord(first.output), 0) << first.output;
    const Finished full = RunToEnd("trap \"\" XFSZ; ulimit -f 0;", "--headless --seconds 1");
    EXPECT_EQ(full.exitCode, 0) << full.output;
    EXPECT_EQ(SummaryRecord(full.output), SummaryRecord(first.output)) << full.output;
    ExpectAtMostOneLinePerSubsystem(full.output);
}

// A plain file where the folder's parent should be stops root too, unlike file modes.
TEST_F(FaultsTest, ADataFolderThatCannotBeMadeLetsTheGamePlayWithItsSettingsInMemory) {
    std::ofstream(root / "afile") << "not a folder";
    data = root / "afile" / "data";
    const Finished run = RunToEnd("", "--headless --autopilot --seed 5 --seconds 60");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("summary: "), std::string::npos) << run.output;
    EXPECT_GT(SummaryRecord(run.output), 0) << "the record is kept in memory\n" << run.output;
    const auto folderLines = LinesWith(run.output, "cannot create the data folder " + data.string() + ": ");
    ASSERT_EQ(folderLines.size(), 1U) << run.output;
    EXPECT_NE(folderLines[0].find("[warning]"), std::string::npos) << folderLines[0];
    EXPECT_TRUE(LinesWith(run.output, "prefs.sqlite3").empty()) << "the store knows there is no folder\n"
                                                                << run.output;
    ExpectAtMostOneLinePerSubsystem(run.output);
}

TEST_F(FaultsTest, ADataFolderDeletedMidRunDoesNotStopTheGame) {
    RunningGame game("--headless --autopilot --seed 5 --seconds 120 --data-dir " + data.string(),
                     root / "output.txt");
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(WaitForEvent(data, "game_start")) << game.Output();
    fs::remove_all(data);
    const int exitCode = game.Wait();
    const std::string output = game.Output();
    EXPECT_EQ(exitCode, 0) << output;
    EXPECT_NE(output.find("summary: "), std::string::npos) << output;
    EXPECT_GT(SummaryRecord(output), 0) << output;
    for (const std::string& line : LinesWith(output, "[error]")) {
        const std::string message = line.substr(line.find("[error]"));
        EXPECT_EQ(LinesWith(output, message).size(), 1U)
            << "a failing write is reported once, not every frame: " << line;
    }
    EXPECT_EQ(LinesWith(output, "prefs.sqlite3 was deleted or replaced").size(), 1U) << output;
    ExpectAtMostOneLinePerSubsystem(output);

    // The run's record went to a new store, not to the deleted file: the next launch knows it.
    const Finished restart = RunToEnd("", "--headless --seconds 1");
    EXPECT_EQ(restart.exitCode, 0) << restart.output;
    EXPECT_EQ(SummaryRecord(restart.output), SummaryRecord(output)) << output << restart.output;
}

// The process dies without warning right after the game over: the record must already be on disk.
TEST_F(FaultsTest, TheRecordSurvivesAKillRightAfterTheGameOver) {
    {
        RunningGame game("--headless --autopilot --seed 5 --seconds 100000 --data-dir " + data.string(),
                         root / "killed.txt");
        ASSERT_TRUE(game.Started());
        ASSERT_TRUE(WaitForEvent(data, "game_over")) << game.Output();
        game.Kill();
        ASSERT_EQ(game.Wait(), -SIGKILL) << game.Output();
    }
    const Finished restart = RunToEnd("", "--headless --seconds 1");
    EXPECT_EQ(restart.exitCode, 0) << restart.output;
    EXPECT_GT(SummaryRecord(restart.output), 100) << restart.output;
}

}  // namespace
