/*
 * Runs the server's parts inside the test process and gives tests a client and a signing key to
 * reach them over real HTTP. A suite first records one headless game run and keeps its bytes; each
 * test then builds store, admission, verifier, workers, API and HTTP server, in that order, on its
 * own folder and database. A request goes from the client through the HTTP server to the API,
 * which wakes the workers by a callback, and the verdict is read back by polling. Workers, API and
 * request signatures share one stepped clock.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "game/replay/ReplayCodec.h"
#include "game/replay/SimulationVersion.h"
#include "sdk/online/PlayerKey.h"
#include "server/Api.h"
#include "server/HttpServer.h"
#include "server/ReplayVerifier.h"
#include "server/SqlRunStore.h"
#include "server/VerificationWorkers.h"
#include "tests/app/RunCommand.h"
#include "tests/server/SteppedClock.h"
#include "tests/server/TestDatabase.h"
#include "tests/server/TestHttpClient.h"
#include "tests/support/TempFolder.h"

namespace Testing {

// The whole server in this process on a free port, on the back end the test is given ("sqlite" or
// "postgresql"), its clock stepped by the test at noon UTC on the day of `recordedDay`, re-simulating
// in worker processes of the built spiralrun-server. A daily run of that day, played headless by the
// shipped game with nobody steering, is recorded once per suite.
class ServerFixture : public ::testing::TestWithParam<std::string> {
public:
    // The game is told this is today, and the replay's file name and the board's path are built
    // from it. `noonMs` has to stay on the same day, so change the two together.
    static constexpr const char* recordedDay = "2026-03-01";
    static constexpr std::int64_t noonMs = 1772366400000;  // 2026-03-01T12:00:00Z
    static constexpr std::uint64_t seededCourse = 5;

public:
    static void SetUpTestSuite() {
        recordings = new TempFolder("recorded");
        const CommandOutcome played =
            RunCommand(std::string("env SDL_AUDIODRIVER=dummy SPIRALRUN_TODAY=") + recordedDay +
                       " " SPIRALRUN_EXECUTABLE " --headless --daily --seconds 20 --data-dir " +
                       recordings->path().string());
        // A failed ASSERT only leaves this function. `recorded` then stays empty, which is what
        // SetUp checks before it builds anything.
        ASSERT_EQ(played.exitCode, 0) << played.output;
        std::ifstream in(recordings->path() / "replays" / (std::string("daily-") + recordedDay + ".replay"),
                         std::ios::binary);
        recorded = std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void TearDownTestSuite() {
        delete recordings;
        recordings = nullptr;
    }

    // The order matters: the store is dereferenced to build the workers and the API, and the
    // workers must exist before the HTTP server starts, because a request may call the API's wake
    // callback.
    void SetUp() override {
        ASSERT_FALSE(recorded.empty()) << "the game left no replay";
        store = Server::SqlRunStore::Open(database.Uri(), 4);
        admission = std::make_unique<Server::RunAdmission>(Halvex::Spiralrun::SimulationVersion::Current(),
                                                           std::set<std::uint64_t>{seededCourse});
        std::filesystem::create_directories(folder.path() / "work");
        verifier = std::make_unique<Server::ReplayVerifier>(SPIRALRUN_SERVER_EXECUTABLE,
                                                            folder.path() / "work", 120);
        workers = std::make_unique<Server::VerificationWorkers>(
            *store, *verifier, clock, Server::VerificationWorkers::Settings{1, "test", 30000, &metrics});
        Server::Api::Settings settings;
        settings.origins = {"https://play.example"};
        settings.remoteConfig = R"({"shareURL": "https://example.org/share"})";
        // The tests poll for verdicts from one address for as long as a loaded machine takes to
        // re-simulate; the player's own limit is the one under test, unless a test takes the shipped one.
        settings.addressBurst = addressBurst;
        // The callback captures the fixture and looks up `workers` when it is called, so it must
        // not run once `workers` has been reset.
        api = std::make_unique<Server::Api>(*store, clock, *admission, metrics, settings,
                                            [this] { workers->Wake(); });
        Server::HttpServer::Limits limits;
        limits.requestTime = std::chrono::milliseconds(1000);
        // Port 0 lets the system pick a free port, so the client is given the number from Port()
        // after the start instead of a fixed one.
        http = std::make_unique<Server::HttpServer>(*api, "127.0.0.1", 0, limits);
        http->Start(2);
        client = std::make_unique<TestHttpClient>(http->Port());
        std::string problem;
        player = Platform::PlayerKey::LoadOrCreate(folder.path() / "player", problem);
        ASSERT_TRUE(player) << problem;
    }
    // Stops the HTTP server before dropping the workers, so that no request can wake workers that
    // are gone. GoogleTest calls this even when SetUp failed early, hence the null check on
    // `http`.
    void TearDown() override {
        client.reset();
        if (http) http->Stop();
        http.reset();
        workers.reset();
    }

    [[nodiscard]] std::vector<std::string> Signed(const std::string& method, const std::string& target,
                                                  const std::string& body,
                                                  const Platform::PlayerKey& key) const {
        // The timestamp is the stepped clock's, in seconds: at the start 1772366400000 / 1000 =
        // 1772366400. Stepping the clock moves later signatures along with the server's time.
        return key.SignedHeaders(method, target, body, clock.NowMs() / 1000);
    }
    TestHttpClient::Reply Post(const std::string& target, const std::string& body) {
        return client->Send("POST", target, Signed("POST", target, body, *player), body);
    }
    // Waits (in real time: the re-simulation is a real process) for the run's verdict.
    nlohmann::json VerdictOf(const std::string& id) {
        // 1200 tries with 100 ms between them allow at least two minutes.
        for (int tries = 0; tries < 1200; ++tries) {
            const TestHttpClient::Reply reply = client->Send("GET", "/v1/runs/" + id);
            const nlohmann::json verdict = nlohmann::json::parse(reply.body, nullptr, false);
            if (verdict.value("status", "") == "accepted" || verdict.value("status", "") == "refused")
                return verdict;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // ASSERT macros need a void function, so this records the failure and hands back a null
        // value; the calling test goes on.
        ADD_FAILURE() << "no verdict for run " << id;
        return {};
    }
    static Halvex::Spiralrun::Replay Decoded(const std::string& bytes) {
        std::string problem;
        std::optional<Halvex::Spiralrun::Replay> replay =
            Halvex::Spiralrun::ReplayCodec::Decode(bytes, problem);
        EXPECT_TRUE(replay) << problem;
        return replay.value_or(Halvex::Spiralrun::Replay{});
    }
    // `query` is appended straight after the date, so it must bring its own question mark.
    nlohmann::json Board(const std::string& query = {}) {
        return nlohmann::json::parse(
            client->Send("GET", std::string("/v1/boards/daily/") + recordedDay + query).body, nullptr, false);
    }

    // SetUp copies this into the API's settings, so a test class that wants another limit must set
    // it before this SetUp runs, for instance in its constructor.
    int addressBurst = 1000000;

    static inline TempFolder* recordings = nullptr;
    static inline std::string recorded;

    // Members are destroyed in reverse order, so the folder, database, clock and metrics outlive
    // the server objects built on them below.
    TempFolder folder{"server"};
    TestDatabase database{GetParam()};
    SteppedClock clock{noonMs};
    std::unique_ptr<Server::SqlRunStore> store;
    Server::Metrics metrics;
    std::unique_ptr<Server::RunAdmission> admission;
    std::unique_ptr<Server::ReplayVerifier> verifier;
    std::unique_ptr<Server::VerificationWorkers> workers;
    std::unique_ptr<Server::Api> api;
    std::unique_ptr<Server::HttpServer> http;
    std::unique_ptr<TestHttpClient> client;
    // Empty until the end of SetUp; Post dereferences it without a check.
    std::optional<Platform::PlayerKey> player;
};

}  // namespace Testing
