/*
 * Runs the built game, and the built server where a test needs one, as separate processes and
 * judges them by exit codes, printed text, files left behind and HTTP answers. The game writes a
 * replay into its data folder, the replay goes to the server by --submit or by itself, and the
 * server's result is compared with the distance decoded from the same file. Each test has its own
 * temporary folder for the player's data and the server's database, so no state passes between
 * tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "game/replay/ReplayCodec.h"
#include "tests/app/RunCommand.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/TestHttpClient.h"
#include "tests/support/TempFolder.h"

namespace {

using Halvex::Spiralrun::Replay;
using Halvex::Spiralrun::ReplayCodec;
using Testing::ServerProcess;

// What a player does: plays today's course headless, sends the run with --submit and is told the
// server's distance; the same file with one steering step changed, its checksum made to match, is
// refused.
TEST(SubmitJourneyTest, ARealDailyRunIsAcceptedAndTheSameRunWithOneStepChangedIsRefused) {
    const Testing::TempFolder folder("journey");
    // The shell fills in the current UTC date. The server here is a real process without a stepped
    // clock, so the course played has to be the one of the real day.
    const std::string today = "env SDL_AUDIODRIVER=dummy SPIRALRUN_TODAY=$(date -u +%F) ";
    const std::string data = " --data-dir " + (folder.path() / "player").string();
    const Testing::CommandOutcome played =
        Testing::RunCommand(today + SPIRALRUN_EXECUTABLE " --headless --daily --seconds 20" + data);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    std::filesystem::path file;
    // The file's name depends on the day, so the test takes what it finds: the data folder is new
    // and has seen a single run.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "player" / "replays"))
        file = entry.path();
    ASSERT_FALSE(file.empty()) << played.output;

    // Declared after the folder, so it is destroyed first: the server has stopped before its
    // database's folder is removed.
    const ServerProcess server(folder.path(), (folder.path() / "runs.sqlite3").string());
    // The URL ends in a bare colon when no port was read from the server's output within its 400
    // waits of 50 ms, about 20 seconds.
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
    // One decimal, as the game prints it: a distance of 123.46 is looked for as "123.5 m".
    std::snprintf(distance, sizeof distance, "%.1f m", replay->distance);
    EXPECT_NE(accepted.output.find(std::string("spiralrun: accepted: ") + distance), std::string::npos)
        << accepted.output;
    // One newline in the output means the player is told the result in a single line.
    EXPECT_EQ(std::count(accepted.output.begin(), accepted.output.end(), '\n'), 1) << accepted.output;
    // The mask keeps the nine read, write and execute bits, which must be exactly 0600: the key
    // file is for its owner alone.
    EXPECT_EQ(std::filesystem::status(folder.path() / "player" / "player.key").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Changes the step in the middle of the run. The value goes to 127, or to -127 if it was 127
    // already, so the edited replay is sure to differ from the recorded one.
    replay->steer[replay->steer.size() / 2] =
        static_cast<std::int16_t>(replay->steer[replay->steer.size() / 2] == 127 ? -127 : 127);
    const std::filesystem::path edited = folder.path() / "edited.replay";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the next command reads it.
    std::ofstream(edited, std::ios::binary) << ReplayCodec::Encode(*replay);
    const Testing::CommandOutcome refused = Testing::RunCommand(submit + edited.string());
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // output begins with the refusal.
    EXPECT_EQ(refused.output.rfind("spiralrun: refused: ", 0), 0U) << refused.output;
    EXPECT_EQ(std::count(refused.output.begin(), refused.output.end(), '\n'), 1) << refused.output;
}

// With a server set, a player's daily run goes to it by itself, off the frame, and is on the day's
// board once the server has played it again: nothing to do but play. This run ends when the game
// quits on its game-over screen, so it goes out from the next launch.
TEST(SubmitJourneyTest, ADailyRunPlayedWithAServerGoesToItsBoardByItself) {
    const Testing::TempFolder folder("journey");
    const ServerProcess server(folder.path(), (folder.path() / "runs.sqlite3").string());
    ASSERT_NE(server.Url(), "http://127.0.0.1:") << "the server did not start";
    const std::filesystem::path data = folder.path() / "player";
    // Both launches share this command and so the same data folder, which is how the second one
    // finds the run the first left unsent.
    const std::string launch =
        "env SDL_AUDIODRIVER=dummy SPIRALRUN_TODAY=$(date -u +%F) " SPIRALRUN_EXECUTABLE
        " --headless --server " +
        server.Url() + " --data-dir " + data.string();
    const Testing::CommandOutcome played = Testing::RunCommand(launch + " --daily --seconds 30");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    std::filesystem::path file;
    // Picked before the second launch, so nothing that launch may write can be mistaken for the
    // daily run.
    for (const auto& entry : std::filesystem::directory_iterator(data / "replays")) file = entry.path();
    ASSERT_FALSE(file.empty()) << played.output;
    std::ifstream in(file, std::ios::binary);
    std::string problem;
    const std::optional<Replay> replay =
        ReplayCodec::Decode({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, problem);
    ASSERT_TRUE(replay) << problem;
    const Testing::CommandOutcome next = Testing::RunCommand(launch + " --seconds 5");
    ASSERT_EQ(next.exitCode, 0) << next.output;

    // The server plays the run again in a process of its own: wait for it, in real time.
    Testing::TestHttpClient client(server.Port());
    nlohmann::json board;
    for (int tries = 0; tries < 1200; ++tries) {
        // The date comes from the replay and not from the clock, so the right day's board is asked
        // for even if midnight passes during the test.
        board = nlohmann::json::parse(client.Send("GET", "/v1/boards/daily/" + replay->course.date).body,
                                      nullptr, false);
        if (board.value("total", 0) > 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Exactly one: the run has arrived and is not counted twice. After 1200 tries without it, the
    // total is still 0 and the outputs of both launches are printed.
    ASSERT_EQ(board.value("total", 0), 1) << board.dump() << played.output << next.output;
    // The distance has been through the server and JSON text, so it is compared to within a
    // hundredth instead of exactly.
    EXPECT_NEAR(board["top"][0]["distance"].get<double>(), replay->distance, 0.01);
    EXPECT_EQ(board["top"][0]["verified"], true);
}

// With a server, the game's remote settings come from it.
TEST(SubmitJourneyTest, TheGameTakesItsRemoteSettingsFromItsServer) {
    const Testing::TempFolder folder("journey");
    const ServerProcess server(folder.path(), (folder.path() / "runs.sqlite3").string());
    const Testing::CommandOutcome played = Testing::RunCommand(
        "env SDL_AUDIODRIVER=dummy " SPIRALRUN_EXECUTABLE " --headless --seconds 60 --server " +
        server.Url() + " --data-dir " + (folder.path() / "player").string());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    std::ifstream in(folder.path() / "player" / "remote-config-cache.json");
    const std::string cache{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // This is the address ServerProcess writes into the server's config file, so finding it in the
    // game's cache shows that the settings travelled over HTTP from that server.
    EXPECT_NE(cache.find("https://example.org/from-the-server"), std::string::npos) << cache << played.output;
}

// Covers two submissions the game turns down by itself: a replay steered by the autopilot, and a
// submission with no server named. No server process is started, so both answers have to come from
// the game.
TEST(SubmitJourneyTest, WithoutAServerOrWithAnAutopilotRunNothingIsSent) {
    const Testing::TempFolder folder("journey");
    const std::string data = " --data-dir " + (folder.path() / "player").string();
    const Testing::CommandOutcome bot = Testing::RunCommand("env SDL_AUDIODRIVER=dummy " SPIRALRUN_EXECUTABLE
                                                            " --headless --autopilot --seed 3 --seconds 30" +
                                                            data);
    ASSERT_EQ(bot.exitCode, 0) << bot.output;
    // The name carries the seed given above, so the file can be named outright here.
    const std::filesystem::path file = folder.path() / "player" / "replays" / "seed-3-medium.replay";
    ASSERT_TRUE(std::filesystem::exists(file)) << bot.output;
    // The test starts nothing at this address. The message about the autopilot shows that the
    // replay itself was the reason, not a failed connection.
    const Testing::CommandOutcome sent = Testing::RunCommand(
        SPIRALRUN_EXECUTABLE " --server http://127.0.0.1:1" + data + " --submit " + file.string());
    EXPECT_EQ(sent.exitCode, 1);
    EXPECT_NE(sent.output.find("the autopilot steered this run"), std::string::npos) << sent.output;
    const Testing::CommandOutcome noServer =
        Testing::RunCommand(SPIRALRUN_EXECUTABLE " --submit " + file.string());
    // A missing option exits with 2, apart from the 1 of a refused run, and the message must name
    // the option that is needed.
    EXPECT_EQ(noServer.exitCode, 2) << noServer.output;
    EXPECT_NE(noServer.output.find("--server"), std::string::npos) << noServer.output;
}

}  // namespace
