#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/core/MainThread.h"
#include "sdk/online/RunServerOutbox.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/SceneHarness.h"

namespace {

using Engine::LogLevel;
using Halvex::Spiralrun::Course;
using Halvex::Spiralrun::Replay;
using Halvex::Spiralrun::ReplayCodec;
using Platform::RunServerOutbox;

// The game's outbox against the whole server on a loopback port. The game's clock is the harness's,
// stepped by the test; the server's is the fixture's. Requests are real, so the test waits for each
// answer (never for a time).
class RunServerOutboxTest : public Testing::ServerFixture {
public:
    std::shared_ptr<RunServerOutbox> Outbox() {
        return std::make_shared<RunServerOutbox>("http://127.0.0.1:" + std::to_string(port), game.path(),
                                                 [this] { return clock.NowMs() / 1000; });
    }
    // Every request under way answered, and every one those answers started.
    void Settle(RunServerOutbox& outbox) {
        for (int requests = 0; requests < 100; ++requests) {
            outbox.Complete();
            harness.Step();
            if (!outbox.Sending()) return;
        }
        ADD_FAILURE() << "the outbox kept sending";
    }
    void StopServer() {
        http->Stop();
        http.reset();
    }
    void StartServer() {
        http = std::make_unique<Server::HttpServer>(*api, "127.0.0.1", port, Server::HttpServer::Limits{});
        http->Start(2);
    }
    static std::string Edited() {
        Replay replay = Decoded(recorded);
        replay.steer[replay.steer.size() / 2] = 127;
        return ReplayCodec::Encode(replay);
    }
    void SetUp() override {
        ServerFixture::SetUp();
        port = http->Port();
    }

    Testing::SceneHarness harness;
    Engine::LogCapture& log = harness.log();
    Testing::TempFolder game{"game"};
    unsigned short port = 0;
};

TEST_P(RunServerOutboxTest, ARunIsKeptThenSentOffTheFrameAndSentTwiceIsStillOneRun) {
    const auto outbox = Outbox();
    EXPECT_EQ(outbox->Submit(recorded), "");
    EXPECT_EQ(outbox->Waiting(), 1U) << "on disk before any answer";
    EXPECT_TRUE(outbox->Sending()) << "the frame does not wait for the server";
    Settle(*outbox);
    EXPECT_EQ(outbox->Waiting(), 0U);
    ASSERT_EQ(store->CountRuns(), 1);
    // Sent again (a second game, a lost answer): the server knows the run by its id and says so.
    EXPECT_EQ(outbox->Submit(recorded), "");
    Settle(*outbox);
    EXPECT_EQ(outbox->Waiting(), 0U) << "409 with the run's id: delivered";
    EXPECT_EQ(store->CountRuns(), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    const nlohmann::json board = Board();
    EXPECT_EQ(board["total"], 0) << "not before its re-simulation";
}

// The server down: runs wait on disk through retries that double, through the game quitting, and go
// out from the next launch once the server is back.
TEST_P(RunServerOutboxTest, RunsWaitWhileTheServerIsDownThroughQuittingAndGoOutWhenItIsBack) {
    StopServer();
    {
        const auto outbox = Outbox();
        EXPECT_EQ(outbox->Submit(recorded), "");
        Settle(*outbox);
        EXPECT_EQ(outbox->Submit(Edited()), "");
        Settle(*outbox);
        EXPECT_EQ(outbox->Waiting(), 2U);
        EXPECT_EQ(outbox->RetryPendingSeconds(), RunServerOutbox::firstRetrySeconds);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "one line for the server being down, not one per run";
        harness.StepSeconds(4.9);
        EXPECT_FALSE(outbox->Sending()) << "not before the wait is over";
        harness.StepSeconds(0.2);
        EXPECT_TRUE(outbox->Sending()) << "tried again after 5 s";
        Settle(*outbox);
        EXPECT_EQ(outbox->RetryPendingSeconds(), 2 * RunServerOutbox::firstRetrySeconds) << "then after 10 s";
        for (int failures = 0; failures < 10; ++failures) {
            harness.StepSeconds(outbox->RetryPendingSeconds());
            Settle(*outbox);
        }
        EXPECT_EQ(outbox->RetryPendingSeconds(), RunServerOutbox::longestRetrySeconds);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(outbox->Waiting(), 2U);
    }  // the game quits
    StartServer();
    const auto nextLaunch = Outbox();
    EXPECT_EQ(nextLaunch->Waiting(), 2U) << "nothing lost by quitting";
    nextLaunch->Deliver();
    Settle(*nextLaunch);
    EXPECT_EQ(nextLaunch->Waiting(), 0U);
    EXPECT_EQ(store->CountRuns(), 2);
}

// A request given up at quit may or may not have reached the server; either way the next launch
// sends the run again and the server keeps it once.
TEST_P(RunServerOutboxTest, ARequestGivenUpAtQuitIsSentAgainAndKeptOnce) {
    {
        const auto outbox = Outbox();
        EXPECT_EQ(outbox->Submit(recorded), "");
        outbox->Stop();
        EXPECT_FALSE(outbox->Sending());
        EXPECT_EQ(outbox->Submit(Edited()), "");
        EXPECT_FALSE(outbox->Sending()) << "after Stop a run is only queued";
        EXPECT_EQ(outbox->Waiting(), 2U);
    }
    const auto nextLaunch = Outbox();
    nextLaunch->Deliver();
    Settle(*nextLaunch);
    EXPECT_EQ(nextLaunch->Waiting(), 0U);
    EXPECT_EQ(store->CountRuns(), 2);
}

TEST_P(RunServerOutboxTest, TwoGamesOnOneFolderSendEveryRunAndTheServerKeepsEachOnce) {
    const auto first = Outbox();
    const auto second = Outbox();
    EXPECT_EQ(first->Submit(recorded), "");
    EXPECT_EQ(second->Submit(Edited()), "");
    second->Deliver();
    for (int rounds = 0; rounds < 10 && (first->Sending() || second->Sending()); ++rounds) {
        Settle(*first);
        Settle(*second);
    }
    EXPECT_EQ(first->Waiting(), 0U);
    EXPECT_EQ(store->CountRuns(), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "the run the other game sent first is no failure";
}

// What the server answers decides: a run it never will take leaves the queue with one line; a busy
// server (the player's own rate limit here) keeps it until the wait is over.
TEST_P(RunServerOutboxTest, ARunRefusedForGoodLeavesWithOneLineAndABusyServerKeepsIt) {
    const auto outbox = Outbox();
    Replay free = Decoded(recorded);
    free.course = Course{};
    EXPECT_EQ(outbox->Submit(ReplayCodec::Encode(free)), "");
    Settle(*outbox);
    EXPECT_EQ(outbox->Waiting(), 0U) << "422: a free run is on no board, so it is not sent again";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(store->CountRuns(), 0);

    std::string problem;
    const std::optional<Platform::PlayerKey> sameKey =
        Platform::PlayerKey::LoadOrCreate(game.path(), problem);
    ASSERT_TRUE(sameKey) << problem;
    for (int i = 0; i < Server::Api::Settings{}.playerBurst; ++i) {
        const std::string body = R"([{"name": "game_start"}])";
        (void)client->Send("POST", "/v1/events", Signed("POST", "/v1/events", body, *sameKey), body);
    }
    EXPECT_EQ(outbox->Submit(recorded), "");
    Settle(*outbox);
    EXPECT_EQ(outbox->Waiting(), 1U) << "429 keeps the run";
    EXPECT_EQ(outbox->RetryPendingSeconds(), RunServerOutbox::firstRetrySeconds);
    clock.Step(2000);
    harness.StepSeconds(RunServerOutbox::firstRetrySeconds);
    Settle(*outbox);
    EXPECT_EQ(outbox->Waiting(), 0U);
    EXPECT_EQ(store->CountRuns(), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "the runs that waited go out"), 1);
}

// The outbox is the game's: the server's store behind the API is not what is under test.
INSTANTIATE_TEST_SUITE_P(BackEnds, RunServerOutboxTest, ::testing::Values("sqlite"), Testing::BackEndName);

}  // namespace
