/*
 * Drives the score server over real HTTP connections and checks its answers, its store, its
 * boards, its metrics and its log. A signed run is posted, answered with 202 and an id, and judged
 * afterwards by re-simulation; tests fetch the verdict by that id and then read the daily board.
 * The other tests cover full queues, malformed or altered requests, rate limits, browser origins
 * and plain reads. Time comes from the fixture's clock, which tests step by hand, so limits refill
 * only when a test says so.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/LogCapture.h"
#include "server/Api.h"
#include "tests/server/ServerFixture.h"

namespace {

using Halvex::Spiralrun::Course;
using Halvex::Spiralrun::Replay;
using Halvex::Spiralrun::ReplayCodec;
using Testing::ServerFixture;
using Reply = Testing::TestHttpClient::Reply;
using Json = nlohmann::json;

// The helpers are public because the rows of the request table below are plain functions that get
// the test as an argument.
class ApiTest : public ServerFixture {
public:
    // The recorded run with one change, written out again with its checksum recomputed.
    static std::string Edited(const std::function<void(Replay&)>& edit) {
        // Works on a decoded copy, so `recorded` stays as it is for later tests. Because the
        // checksum matches again, the server has to refuse the content itself and not a broken
        // file.
        Replay replay = Decoded(recorded);
        edit(replay);
        return ReplayCodec::Encode(replay);
    }
    Reply SetName(const std::string& body) { return Post("/v1/players/me", body); }
    // Builds the request as raw bytes, so a test can send it slowly or oversized. The body comes
    // last, which lets a caller work out where it begins. Each line in `extra` must bring its own
    // line end, since only the closing blank line is added after it.
    std::string RawPost(const std::string& target, const std::string& body, const std::string& extra = {}) {
        std::string request = "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n";
        for (const std::string& header : Signed("POST", target, body, *player)) request += header + "\r\n";
        return request + extra + "\r\n" + body;
    }
};

// The player's journey on the server side: a run the game recorded is queued, re-simulated and
// ranked with the server's own distance; the day's board shows it, verified, around its player too.
TEST_P(ApiTest, ARecordedDailyRunIsAcceptedWithTheServersDistanceAndGoesOnTheBoard) {
    const Reply sent = Post("/v1/runs", recorded);
    // 202 means queued, not accepted. The verdict comes later, under the id in this reply.
    ASSERT_EQ(sent.status, 202) << sent.body;
    const std::string id = Json::parse(sent.body)["id"];
    const Json verdict = VerdictOf(id);
    EXPECT_EQ(verdict["status"], "accepted") << verdict.dump();
    // The server's distance comes from its own re-simulation, so it is compared with the recorded
    // one within 0.01 and not for equality.
    EXPECT_NEAR(verdict["distance"].get<double>(), Decoded(recorded).distance, 0.01);
    EXPECT_EQ(verdict["rank"], 1);
    EXPECT_EQ(verdict["total"], 1);
    const Json board = Board("?limit=10&around=" + player->PublicHex());
    ASSERT_EQ(board["top"].size(), 1U) << board.dump();
    EXPECT_EQ(board["top"][0]["player"], player->PublicHex());
    EXPECT_EQ(board["top"][0]["continues"], 0);
    EXPECT_EQ(board["top"][0]["verified"], true);
    EXPECT_EQ(board["around"].size(), 1U);
    EXPECT_EQ(board["total"], 1);

    // What an operator's Prometheus reads of it; a client's own path never becomes a label.
    EXPECT_EQ(client->Send("GET", "/v1/boards/daily/%1B%5B2J").status, 400);
    const Reply scraped = client->Send("GET", "/metrics");
    ASSERT_EQ(scraped.status, 200);
    // The line end is part of each expected text, so that a count of 1 does not also match 10. The
    // bad date in the request above is counted under the route's pattern with status 400.
    for (const char* line :
         {"spiralrun_requests_total{route=\"POST /v1/runs\",status=\"202\"} 1\n",
          "spiralrun_requests_total{route=\"GET /v1/boards/daily/{date}\",status=\"400\"} 1\n",
          "spiralrun_request_seconds_count{route=\"POST /v1/runs\"} 1\n",
          "spiralrun_verifications_total{verdict=\"accepted\"} 1\n",
          "spiralrun_verifications_total{verdict=\"refused\"} 0\n",
          "spiralrun_verification_seconds_count 1\n", "spiralrun_queue_runs{state=\"queued\"} 0\n",
          "# TYPE spiralrun_request_seconds histogram\n"}) {
        EXPECT_NE(scraped.body.find(line), std::string::npos) << line << scraped.body;
    }
    EXPECT_EQ(scraped.body.find("%1B"), std::string::npos);
}

// Past its queue or its connections the server says 503 and when to come back, and keeps nothing
// half-taken: what it answered 202 before stays queued.
TEST_P(ApiTest, UnderOverloadItAnswers503WithRetryAfterAndLosesNoQueuedRun) {
    // Without workers nothing takes a run off the queue, so the first run keeps it full for the
    // rest of the test.
    workers.reset();
    Server::Api::Settings full;
    full.maxQueuedRuns = 1;
    // Raised far beyond what this test sends, so that the limit per address cannot answer 429
    // before the 503 is reached.
    full.addressBurst = 1000000;
    Server::Api busy(*store, clock, *admission, metrics, full, {});
    Server::HttpServer::Limits oneConnection;
    oneConnection.connections = 1;
    // Port 0 lets the system choose a free port, which the clients read back through Port().
    Server::HttpServer server(busy, "127.0.0.1", 0, oneConnection);
    server.Start(1);
    // Stays connected to the end and so holds the only connection the server allows.
    Testing::TestHttpClient kept(server.Port());
    const Reply first =
        kept.Send("POST", "/v1/runs", Signed("POST", "/v1/runs", recorded, *player), recorded);
    ASSERT_EQ(first.status, 202) << first.body;
    // Flipping one bit of the steering makes this a different run. An exact copy would count as
    // submitted before and would not test the queue.
    const std::string other = Edited([](Replay& replay) { replay.steer[replay.steer.size() / 2] ^= 1; });
    const Reply shed = kept.Send("POST", "/v1/runs", Signed("POST", "/v1/runs", other, *player), other);
    EXPECT_EQ(shed.status, 503) << shed.body;
    // The two kinds of overload ask for different waits: 30 seconds for a full queue, 1 second for
    // too many connections.
    EXPECT_EQ(shed.retryAfter, "30");
    Testing::TestHttpClient second(server.Port());
    const Reply crowded = second.Send("GET", "/healthz");
    EXPECT_EQ(crowded.status, 503) << "a second connection past the cap of one";
    EXPECT_EQ(crowded.retryAfter, "1");
    EXPECT_EQ(kept.Send("GET", "/healthz").status, 200) << "the open connection is still served";
    server.Stop();
    EXPECT_EQ(store->CountRuns(), 1) << "the shed run is not kept";
    // The run answered with 202 is still waiting, so refusing the second one did not push it out.
    EXPECT_EQ(store->FindRun(Json::parse(first.body)["id"])->status, Server::RunStore::Status::Queued);
    const std::string text = metrics.Text({});
    EXPECT_NE(text.find("spiralrun_shed_total{cause=\"queue\"} 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("spiralrun_shed_total{cause=\"connections\"} 1\n"), std::string::npos) << text;
}

// Each hostile request gets one clear 4xx and leaves nothing on the boards; only the run whose
// steering was edited gets as far as its re-simulation, which refuses it.
struct HostileRow {
    const char* what;
    std::function<Reply(ApiTest&)> send;
    int status;
    // Searched for in the raw JSON reply, so a quote inside a message has to be written here with
    // its backslash.
    const char* says;
    const char* verdictSays = nullptr;  // the run is queued, then refused for this
};

// The rows run in order against one store and one player. The row that sends the same run twice
// has to stay last, because it puts a run on the board, while the rows before it expect the board
// to be empty.
TEST_P(ApiTest, EveryHostileRequestIsRefusedClearlyAndStoresNothing) {
    // One character over the limit of 16. A row below captures it by reference, so it must live as
    // long as the table.
    const std::string longName(17, 'a');
    const HostileRow rows[] = {
        {"steering edited, checksum recomputed",
         [](ApiTest& t) {
             // The edited replay is well formed and for today's course, so it is queued. The fault
             // only shows when the re-simulated run ends differently from what the replay claims.
             return t.Post("/v1/runs", Edited([](Replay& r) { r.steer[r.steer.size() / 2] = 127; }));
         },
         202, "queued", "differs"},
        {"another day's course",
         [](ApiTest& t) {
             return t.Post("/v1/runs",
                           Edited([](Replay& r) { r.course = Course::Daily("2026-02-27", 1.0f); }));
         },
         422, "not today's"},
        {"a free run's course",
         [](ApiTest& t) {
             return t.Post("/v1/runs", Edited([](Replay& r) { r.course.kind = Course::Kind::Free; }));
         },
         422, "free run"},
        {"a seeded course that is not listed",
         [](ApiTest& t) {
             return t.Post("/v1/runs", Edited([](Replay& r) {
                               r.course.kind = Course::Kind::Seeded;
                               r.course.seed = 6;
                           }));
         },
         422, "seeded course 6"},
        {"a faster speed than its difficulty's",
         [](ApiTest& t) { return t.Post("/v1/runs", Edited([](Replay& r) { r.course.speedFactor = 2; })); },
         422, "speed"},
        {"an unknown simulation version",
         [](ApiTest& t) {
             return t.Post("/v1/runs", Edited([](Replay& r) { r.simulationVersion = "9.00000000deadbeef"; }));
         },
         422, "unknown simulation version 9.00000000deadbeef"},
        {"the autopilot's run",
         [](ApiTest& t) { return t.Post("/v1/runs", Edited([](Replay& r) { r.autopilot = true; })); }, 422,
         "autopilot"},
        {"a start with endless protection",
         [](ApiTest& t) {
             return t.Post("/v1/runs", Edited([](Replay& r) { r.startInvincibleTimer = 1e6f; }));
         },
         400, "start protection out of range"},
        {"a start off the tube's wall",
         [](ApiTest& t) { return t.Post("/v1/runs", Edited([](Replay& r) { r.startCraftHeight = 3; })); },
         422, "wall"},
        {"not a replay", [](ApiTest& t) { return t.Post("/v1/runs", "SPIRALRUN-REPLAY but not really"); },
         400, "not a replay"},
        {"a huge body",
         [](ApiTest& t) { return t.client->SendRaw(t.RawPost("/v1/runs", std::string(300 * 1024, 'x'))); },
         413, "too large"},
        {"a slow body",
         [](ApiTest& t) {
             const std::string request = t.RawPost("/v1/runs", recorded);
             // The offset is the length of the headers plus ten bytes of body. The headers arrive
             // complete, so the time limit is met while the body is being read.
             return t.client->SendRaw(request, request.size() - recorded.size() + 10, 1,
                                      std::chrono::milliseconds(50));
         },
         408, "too long"},
        {"a header that never ends",
         [](ApiTest& t) {
             // The text has no blank line at its end, so the headers never finish, however long
             // the server waits.
             return t.client->SendRaw("GET /healthz HTTP/1.1\r\nX-Slow: " + std::string(400, 'z'), 20, 1,
                                      std::chrono::milliseconds(50));
         },
         408, "too long"},
        {"a huge header",
         [](ApiTest& t) {
             // The size limit is met in the headers, so the one-byte body never matters. The added
             // header brings its own line end, as RawPost requires.
             return t.client->SendRaw(
                 t.RawPost("/v1/runs", "x", "X-Big: " + std::string(10000, 'b') + "\r\n"));
         },
         431, "header"},
        {"bad JSON", [](ApiTest& t) { return t.SetName("{\"name\": \"Ann"); }, 400, "not JSON"},
        {"JSON of the wrong shape", [](ApiTest& t) { return t.SetName("[\"Ann\"]"); }, 422, "{\\\"name\\\""},
        {"a bad signature",
         [](ApiTest& t) {
             const std::string body = R"({"name": "Ann"})";
             std::vector<std::string> headers = t.Signed("POST", "/v1/players/me", body, *t.player);
             // Swaps the last character for one that surely differs: '0' becomes '1', and anything
             // else becomes '0'. The index relies on the order in which Signed lists its headers.
             headers[3].back() = headers[3].back() == '0' ? '1' : '0';
             return t.client->Send("POST", "/v1/players/me", headers, body);
         },
         401, "signature"},
        {"a signature over another body",
         [](ApiTest& t) {
             // Both bodies are valid names of equal length, so only the signature can tell that
             // the body was exchanged.
             return t.client->Send("POST", "/v1/players/me",
                                   t.Signed("POST", "/v1/players/me", R"({"name": "Ann"})", *t.player),
                                   R"({"name": "Eve"})");
         },
         401, "signature"},
        {"no signature", [](ApiTest& t) { return t.client->Send("POST", "/v1/runs", {}, recorded); }, 401,
         "not signed"},
        {"a timestamp ten minutes old",
         [](ApiTest& t) {
             const std::string body = R"({"name": "Ann"})";
             // Signed correctly but for a time 600 seconds before the fixture's noon, so the
             // timestamp alone is the reason for the 401.
             return t.client->Send(
                 "POST", "/v1/players/me",
                 t.player->SignedHeaders("POST", "/v1/players/me", body, noonMs / 1000 - 600), body);
         },
         401, "timestamp"},
        {"a replayed request",
         [](ApiTest& t) {
             const std::string body = R"({"name": "Ann"})";
             const std::vector<std::string> headers = t.Signed("POST", "/v1/players/me", body, *t.player);
             // The first sending must succeed, or the 409 for the second would prove nothing. Both
             // use the very same headers, signature included.
             EXPECT_EQ(t.client->Send("POST", "/v1/players/me", headers, body).status, 200);
             return t.client->Send("POST", "/v1/players/me", headers, body);
         },
         409, "sent before"},
        {"SQL in a name", [](ApiTest& t) { return t.SetName(R"({"name": "x';DROP TABLE--"})"); }, 422,
         "only letters"},
        {"control characters in a name",
         [](ApiTest& t) { return t.SetName("{\"name\": \"Ann\\u001b[2J\\n\"}"); }, 422, "only letters"},
        {"a name too long", [&longName](ApiTest& t) { return t.SetName(R"({"name": ")" + longName + "\"}"); },
         422, "1 to 16"},
        {"the same run twice",
         [](ApiTest& t) {
             // The first copy is verified and ranked; a copy with another ghost track is the same run.
             const Reply first = t.Post("/v1/runs", recorded);
             // Fetching the verdict first makes sure that the run is ranked before its copy
             // arrives, so the board holds exactly one run afterwards.
             EXPECT_EQ(t.VerdictOf(Json::parse(first.body)["id"])["status"], "accepted");
             return t.Post("/v1/runs", Edited([](Replay& r) { r.track.front().rollDegrees += 1; }));
         },
         409, "submitted before"},
    };
    const Engine::LogCapture log;
    for (const HostileRow& row : rows) {
        SCOPED_TRACE(row.what);
        // The last row stores one good run itself before its copy is refused. That run is added in
        // advance, so the comparison after the reply still means that the refused request stored
        // nothing.
        const long runsBefore = store->CountRuns() + (std::string(row.what) == "the same run twice" ? 1 : 0);
        const Reply reply = row.send(*this);
        EXPECT_EQ(reply.status, row.status) << reply.body;
        EXPECT_NE(reply.body.find(row.says), std::string::npos) << reply.body;
        // Only for a row that gets past the first checks. Its reply is still 202, and the refusal
        // has to be read from the verdict.
        if (row.verdictSays != nullptr) {
            const Json verdict = VerdictOf(Json::parse(reply.body)["id"]);
            EXPECT_EQ(verdict["status"], "refused");
            EXPECT_NE(verdict.value("reason", "").find(row.verdictSays), std::string::npos) << verdict.dump();
            EXPECT_EQ(store->CountRuns(), runsBefore + 1) << "kept as refused, for whoever runs the server";
        } else {
            EXPECT_EQ(store->CountRuns(), runsBefore) << "nothing stored";
        }
        const int onBoard = std::string(row.what) == "the same run twice" ? 1 : 0;
        EXPECT_EQ(Board()["total"], onBoard) << "no refused run is on the board";
    }
    // Looks for escape, line feed and carriage return in every line logged during the table. One
    // row sends such bytes in a name, and copied into the log unchanged they could fake a line or
    // control a terminal.
    for (const Engine::CapturedLine& line : log.Lines()) {
        EXPECT_EQ(line.text.find_first_of("\x1b\n\r"), std::string::npos) << "a raw client byte in the log";
    }
}

// 10 000 requests from one player as fast as it can send them: the first burst is taken, the rest
// are told when to come back, and only the burst is stored.
TEST_P(ApiTest, TenThousandRequestsFromOnePlayerAreCutToTheBurstWithRetryAfter) {
    int taken = 0;
    int limited = 0;
    std::string firstRetry;
    for (int i = 0; i < 10000; ++i) {
        const Reply reply = Post("/v1/events", R"([{"name": "game_start"}])");
        if (reply.status == 202) ++taken;
        // A status other than 202 or 429 is counted in neither total, so the sum checked after the
        // loop would come out short.
        if (reply.status != 429) continue;
        ++limited;
        if (firstRetry.empty()) firstRetry = reply.retryAfter;
        // atoi gives 0 for an empty text, so a missing header fails here as well.
        EXPECT_GE(std::atoi(reply.retryAfter.c_str()), 1) << "every 429 says when to come back";
    }
    // Exact however long the loop takes, because the clock stands still and nothing refills
    // meanwhile.
    EXPECT_EQ(taken, Server::Api::Settings{}.playerBurst);
    EXPECT_EQ(limited, 10000 - taken);
    EXPECT_EQ(firstRetry, "2") << "the player may send one request every 2 s";
    EXPECT_EQ(store->CountEvents(), taken);
    // 2000 ms is the time for one request, just what the first refusal asked the player to wait.
    clock.Step(2000);
    EXPECT_EQ(Post("/v1/events", R"([{"name": "game_start"}])").status, 202)
        << "the bucket refills on the clock";
}

// The shipped limit per address, over real connections: one address's burst is taken, the rest are
// told when to come back, whatever a header claims about where they come from, and whichever player
// signs them; another address has a burst of its own; the bucket refills on the clock.
class AddressLimitTest : public ApiTest {
public:
    // Set in the constructor, which gtest runs before SetUp. It puts the shipped burst in place of
    // the fixture's own value.
    AddressLimitTest() { addressBurst = Server::Api::Settings{}.addressBurst; }
};

TEST_P(AddressLimitTest, OneAddressGetsItsBurstThenRetryAfterAndOthersGoOn) {
    const int burst = Server::Api::Settings{}.addressBurst;
    // Uses up the whole burst. The ASSERT stops at the first refusal and names the request, since
    // the checks below rely on an empty bucket.
    for (int i = 0; i < burst; ++i) ASSERT_EQ(client->Send("GET", "/healthz").status, 200) << i;
    const Reply limited = client->Send("GET", "/healthz");
    EXPECT_EQ(limited.status, 429);
    // Retry-After counts whole seconds, so a wait of 250 ms is rounded up to 1.
    EXPECT_EQ(limited.retryAfter, "1") << "one request every 250 ms";
    EXPECT_EQ(client->Send("GET", "/healthz", {"X-Forwarded-For: 10.1.2.3"}).status, 429)
        << "the address is the connection's, not a header's";
    std::string problem;
    const std::optional<Platform::PlayerKey> other =
        Platform::PlayerKey::LoadOrCreate(folder.path() / "other", problem);
    ASSERT_TRUE(other) << problem;
    const std::string events = R"([{"name": "game_start"}])";
    // Correctly signed by a second player, so the 429 can only come from the address they share.
    EXPECT_EQ(client->Send("POST", "/v1/events", Signed("POST", "/v1/events", events, *other), events).status,
              429)
        << "a fresh player key is no way around it";
    EXPECT_EQ(store->CountEvents(), 0);

    // Connects from another loopback address to the same server, which therefore sees a different
    // client.
    Testing::TestHttpClient neighbour(http->Port(), "127.0.0.2");
    EXPECT_EQ(neighbour.Send("GET", "/healthz").status, 200) << "another address has its own burst";

    // One refill step allows one request and no more. The refused requests above did not push the
    // bucket into debt, or this step would not be enough.
    clock.Step(250);
    EXPECT_EQ(client->Send("GET", "/healthz").status, 200) << "refilled by one";
    EXPECT_EQ(client->Send("GET", "/healthz").status, 429);
}

// The limit is the front door's, whichever store is behind it.
INSTANTIATE_TEST_SUITE_P(BackEnds, AddressLimitTest, ::testing::Values("sqlite"), Testing::BackEndName);

TEST_P(ApiTest, OnlyConfiguredOriginsMayCallFromABrowser) {
    EXPECT_EQ(client->Send("GET", "/healthz", {"Origin: https://play.example"}).allowOrigin,
              "https://play.example");
    // The request is still answered, but without the header a browser keeps the reply from the
    // calling page.
    EXPECT_EQ(client->Send("GET", "/healthz", {"Origin: https://evil.example"}).allowOrigin, "");
    // A browser sends this preflight by itself and unsigned, so it has to be answered without a
    // signature.
    const Reply preflight = client->Send("OPTIONS", "/v1/runs", {"Origin: https://play.example"});
    EXPECT_EQ(preflight.status, 204);
    EXPECT_EQ(preflight.allowOrigin, "https://play.example");
}

TEST_P(ApiTest, TheRemoteSettingsHealthAndBadReadsAnswerAsTheySay) {
    EXPECT_EQ(Json::parse(client->Send("GET", "/v1/config").body)["shareURL"], "https://example.org/share");
    const Json health = Json::parse(client->Send("GET", "/healthz").body);
    EXPECT_EQ(health["simulation"], Halvex::Spiralrun::SimulationVersion::Current());
    // Malformed input gives 400, and a well-formed id that does not exist gives 404. The limits 0
    // and 101 lie just outside the allowed range, while 100 is its upper end.
    const struct {
        const char* target;
        int status;
    } reads[] = {
        {"/v1/runs/zz", 400},
        {"/v1/runs/0123456789abcdef0123456789abcdef", 404},
        {"/v1/boards/daily/yesterday", 400},
        {"/v1/boards/daily/2026-03-01?limit=0", 400},
        {"/v1/boards/daily/2026-03-01?limit=101", 400},
        {"/v1/boards/daily/2026-03-01?around=me", 400},
        {"/v1/boards/daily/2026-03-01?limit=100", 200},
        {"/v1/nothing", 404},
    };
    for (const auto& read : reads)
        EXPECT_EQ(client->Send("GET", read.target).status, read.status) << read.target;
    // The path exists but not for this method, hence 405 and not the 404 of an unknown path.
    EXPECT_EQ(client->Send("DELETE", "/v1/runs").status, 405);
}

// Runs every ApiTest case once per store, so both must give the same answers. AddressLimitTest
// does not inherit these cases and runs only its own.
INSTANTIATE_TEST_SUITE_P(BackEnds, ApiTest, ::testing::Values("sqlite", "postgresql"), Testing::BackEndName);

}  // namespace
