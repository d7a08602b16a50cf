/*
 * Drives two server processes in turn over HTTP to see that accepted runs still get their
 * verdicts. The fixture records a replay with the game executable, then signs and posts it along
 * with altered copies. The test polls until a run is being verified, kills the first server, then
 * polls a second one that shares its folder and database. The order of the ids matters throughout:
 * the first belongs to the untouched replay, the others to altered ones.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

#include "game/replay/ReplayCodec.h"
#include "sdk/online/PlayerKey.h"
#include "tests/app/RunCommand.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/TestDatabase.h"
#include "tests/server/TestHttpClient.h"

namespace {

using Testing::ServerProcess;

constexpr int runs = 4;

class WorkerLeaseTest : public ::testing::TestWithParam<std::string> {
protected:
    // Today's daily course ridden headless by nobody, and copies of it with one steering step changed
    // (each a run of its own, which the re-simulation refuses), sent to `server`.
    std::vector<std::string> Submit(const ServerProcess& server) {
        const Testing::CommandOutcome played = Testing::RunCommand(
            "env SDL_AUDIODRIVER=dummy SPIRALRUN_TODAY=$(date -u +%F) " SPIRALRUN_EXECUTABLE
            " --headless --daily --seconds 20 --data-dir " +
            (folder.path() / "player").string());
        EXPECT_EQ(played.exitCode, 0) << played.output;
        std::string replay;
        // Each file read replaces the one before, so a single replay is left to submit.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "player" / "replays")) {
            std::ifstream in(entry.path(), std::ios::binary);
            replay.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::string problem;
        std::optional<Halvex::Spiralrun::Replay> decoded =
            Halvex::Spiralrun::ReplayCodec::Decode(replay, problem);
        EXPECT_TRUE(decoded) << problem << played.output;
        const std::optional<Platform::PlayerKey> key =
            Platform::PlayerKey::LoadOrCreate(folder.path(), problem);
        EXPECT_TRUE(key) << problem;
        // The EXPECT checks above don't stop the function, so this return keeps the empty
        // optionals from being dereferenced; the caller's check on the number of ids then ends the
        // test.
        if (!decoded || !key) return {};
        Testing::TestHttpClient client(server.Port());
        std::vector<std::string> ids;
        for (int run = 0; run < runs; ++run) {
            std::string bytes = replay;
            if (run > 0) {
                // Runs 1, 2 and 3 change the step a quarter, half and three quarters of the way
                // in: with 1200 steps, 300, 600 and 900. The reference writes into the decoded
                // replay, so run 3 also carries the changes of runs 1 and 2.
                std::int16_t& step =
                    decoded->steer[decoded->steer.size() * static_cast<std::size_t>(run) / runs];
                // The new value always differs from the old: 127 becomes -127, anything else, such
                // as 0 or -127, becomes 127.
                step = static_cast<std::int16_t>(step == 127 ? -127 : 127);
                bytes = Halvex::Spiralrun::ReplayCodec::Encode(*decoded);
            }
            const auto sent = client.Send(
                "POST", "/v1/runs", key->SignedHeaders("POST", "/v1/runs", bytes, std::time(nullptr)), bytes);
            EXPECT_EQ(sent.status, 202) << sent.body;
            ids.push_back(nlohmann::json::parse(sent.body, nullptr, false).value("id", ""));
        }
        return ids;
    }
    // A JSON object without a status gives an empty string, which both polling loops take as a
    // reason to keep asking.
    static std::string StatusOf(Testing::TestHttpClient& client, const std::string& id) {
        const auto reply = client.Send("GET", "/v1/runs/" + id);
        return nlohmann::json::parse(reply.body, nullptr, false).value("status", "");
    }

    Testing::TempFolder folder{"lease"};
    Testing::TestDatabase database{GetParam()};
    const std::vector<std::string> leased = {"--lease", "2", "--workers", "1"};
};

// A server killed while it verifies loses nothing it accepted: another server on the same database
// takes its runs once their leases run out, the one it was verifying among them.
TEST_P(WorkerLeaseTest, RunsOfAServerKilledMidJobAreVerifiedByAnother) {
    ServerProcess first(folder.path(), database.Uri(), leased);
    ASSERT_TRUE(first.Listening()) << "the first server did not start";
    const std::vector<std::string> ids = Submit(first);
    ASSERT_EQ(ids.size(), static_cast<std::size_t>(runs));
    Testing::TestHttpClient watch(first.Port());
    std::string killedDuring;
    // Sleeps 10 ms between passes, so it waits at least 30 seconds before giving up. Once a run is
    // seen verifying there is no sleep, which leaves that run little time to finish before the
    // kill.
    for (int tries = 0; tries < 3000 && killedDuring.empty(); ++tries) {
        for (const std::string& id : ids) {
            if (StatusOf(watch, id) == "verifying") killedDuring = id;
        }
        if (killedDuring.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    first.Kill();
    ASSERT_FALSE(killedDuring.empty()) << "the first server never verified";

    const ServerProcess second(folder.path(), database.Uri(), leased);
    ASSERT_TRUE(second.Listening()) << "the second server did not start";
    Testing::TestHttpClient client(second.Port());
    int lost = 0;
    for (const std::string& id : ids) {
        std::string status;
        // The count starts again for each run: up to 1200 tries 100 ms apart, at least two
        // minutes, which leaves room for the dead server's leases to run out.
        for (int tries = 0; tries < 1200 && status != "accepted" && status != "refused"; ++tries) {
            status = StatusOf(client, id);
            if (status != "accepted" && status != "refused")
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const std::string expected = id == ids.front() ? "accepted" : "refused";
        EXPECT_EQ(status, expected) << id << (id == killedDuring ? ", verifying when its server died" : "");
        lost += status == expected ? 0 : 1;
    }
    EXPECT_EQ(lost, 0) << "runs the servers took and never gave a verdict on";
}

INSTANTIATE_TEST_SUITE_P(BackEnds, WorkerLeaseTest, ::testing::Values("sqlite", "postgresql"),
                         Testing::BackEndName);

}  // namespace
