#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>

#include "game/replay/ReplayCodec.h"
#include "tests/app/RunCommand.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

using Halvex::Spiralrun::Replay;
using Halvex::Spiralrun::ReplayCodec;

// The shipped server as a process of its own on a free port, stopped with the test.
class ServerProcess {
public:
    explicit ServerProcess(const std::filesystem::path& folder) {
        const std::string db = (folder / "runs.sqlite3").string();
        const std::string config = (folder / "remote-config.json").string();
        std::ofstream(config) << R"({"shareURL": "https://example.org/from-the-server"})";
        const std::string out = (folder / "server.out").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {SPIRALRUN_SERVER_EXECUTABLE,
                              "--db",
                              db.c_str(),
                              "--listen",
                              "127.0.0.1:0",
                              "--workers",
                              "1",
                              "--config",
                              config.c_str(),
                              nullptr};
        posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // It says where it listens once it does.
        static const std::regex listening(R"(listening on 127\.0\.0\.1:([0-9]+))");
        for (int tries = 0; tries < 200 && port_.empty(); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream in(out);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::smatch match;
            if (std::regex_search(text, match, listening)) port_ = match[1].str();
        }
    }
    ~ServerProcess() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + port_; }

private:
    pid_t pid_ = 0;
    std::string port_;
};

// What a player does: plays today's course headless, sends the run with --submit and is told the
// server's distance; the same file with one steering step changed, its checksum made to match, is
// refused.
TEST(SubmitJourneyTest, ARealDailyRunIsAcceptedAndTheSameRunWithOneStepChangedIsRefused) {
    const Testing::TempFolder folder("journey");
    const std::string today = "env SDL_AUDIODRIVER=dummy SPIRALRUN_TODAY=$(date -u +%F) ";
    const std::string data = " --data-dir " + (folder.path() / "player").string();
    const Testing::CommandOutcome played =
        Testing::RunCommand(today + SPIRALRUN_EXECUTABLE " --headless --daily --seconds 20" + data);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    std::filesystem::path file;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "player" / "replays"))
        file = entry.path();
    ASSERT_FALSE(file.empty()) << played.output;

    const ServerProcess server(folder.path());
    ASSERT_NE(server.Url(), "http://127.0.0.1:") << "the server did not start";
    const std::string submit = today + SPIRALRUN_EXECUTABLE " --server " + server.Url() + data + " --submit ";
    const Testing::CommandOutcome accepted = Testing::RunCommand(submit + file.string());
    EXPECT_EQ(accepted.exitCode, 0) << accepted.output;
    std::ifstream in(file, std::ios::binary);
    std::string problem;
    std::optional<Replay> replay =
        ReplayCodec::Decode({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, problem);
    ASSERT_TRUE(replay) << problem;
    char distance[32];
    std::snprintf(distance, sizeof distance, "%.1f m", replay->distance);
    EXPECT_NE(accepted.output.find(std::string("spiralrun: accepted: ") + distance), std::string::npos)
        << accepted.output;
    EXPECT_EQ(std::count(accepted.output.begin(), accepted.output.end(), '\n'), 1) << accepted.output;
    EXPECT_EQ(std::filesystem::status(folder.path() / "player" / "player.key").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    replay->steer[replay->steer.size() / 2] =
        static_cast<std::int16_t>(replay->steer[replay->steer.size() / 2] == 127 ? -127 : 127);
    const std::filesystem::path edited = folder.path() / "edited.replay";
    std::ofstream(edited, std::ios::binary) << ReplayCodec::Encode(*replay);
    const Testing::CommandOutcome refused = Testing::RunCommand(submit + edited.string());
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_EQ(refused.output.rfind("spiralrun: refused: ", 0), 0U) << refused.output;
    EXPECT_EQ(std::count(refused.output.begin(), refused.output.end(), '\n'), 1) << refused.output;
}

// With a server, the game's remote settings come from it.
TEST(SubmitJourneyTest, TheGameTakesItsRemoteSettingsFromItsServer) {
    const Testing::TempFolder folder("journey");
    const ServerProcess server(folder.path());
    const Testing::CommandOutcome played = Testing::RunCommand(
        "env SDL_AUDIODRIVER=dummy " SPIRALRUN_EXECUTABLE " --headless --seconds 60 --server " +
        server.Url() + " --data-dir " + (folder.path() / "player").string());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    std::ifstream in(folder.path() / "player" / "remote-config-cache.json");
    const std::string cache{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(cache.find("https://example.org/from-the-server"), std::string::npos) << cache << played.output;
}

TEST(SubmitJourneyTest, WithoutAServerOrWithAnAutopilotRunNothingIsSent) {
    const Testing::TempFolder folder("journey");
    const std::string data = " --data-dir " + (folder.path() / "player").string();
    const Testing::CommandOutcome bot = Testing::RunCommand("env SDL_AUDIODRIVER=dummy " SPIRALRUN_EXECUTABLE
                                                            " --headless --autopilot --seed 3 --seconds 30" +
                                                            data);
    ASSERT_EQ(bot.exitCode, 0) << bot.output;
    const std::filesystem::path file = folder.path() / "player" / "replays" / "seed-3-medium.replay";
    ASSERT_TRUE(std::filesystem::exists(file)) << bot.output;
    const Testing::CommandOutcome sent = Testing::RunCommand(
        SPIRALRUN_EXECUTABLE " --server http://127.0.0.1:1" + data + " --submit " + file.string());
    EXPECT_EQ(sent.exitCode, 1);
    EXPECT_NE(sent.output.find("the autopilot steered this run"), std::string::npos) << sent.output;
    const Testing::CommandOutcome noServer =
        Testing::RunCommand(SPIRALRUN_EXECUTABLE " --submit " + file.string());
    EXPECT_EQ(noServer.exitCode, 2) << noServer.output;
    EXPECT_NE(noServer.output.find("--server"), std::string::npos) << noServer.output;
}

}  // namespace
