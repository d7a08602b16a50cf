/*
 * Answers the game's HTTP requests. A request enters at Handle, which charges the sender's
 * address, lets Route pick the work, then adds CORS headers, metrics and a log line. GETs are
 * answered by Route and its two lookups; posts go through Signed, which must accept the signature,
 * the player's allowance and the nonce, in that order, before a handler sees the body. Refusals
 * are ordinary responses, while a std::exception becomes a 500. Apart from the two limiters, Api's
 * own fields stay as constructed, and HttpServer may call in from several threads at once.
 */
#include "server/Api.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/core/Log.h"
#include "game/replay/ReplayCodec.h"
#include "server/LogSafe.h"
#include "server/PlayerName.h"
#include "server/RequestSignature.h"

namespace Server {

namespace {

using Json = nlohmann::json;

constexpr int defaultBoardRows = 10;
constexpr int aroundReach = 5;
// AddEvents and SetName spell this limit and the next one out in their refusal texts, so a new
// value needs new wording there.
constexpr std::size_t maxEventsInBatch = 200;
constexpr std::size_t maxNameBodyBytes = 1024;

HttpResponse Answer(int status, const Json& body) {
    // dump() throws on text that is not valid UTF-8; within Route that ends as the 500 in Handle.
    return {status, body.dump(), "application/json", {}};
}

HttpResponse Problem(int status, const std::string& problem) {
    // The doubled braces matter: a list of pairs that start with a string becomes a JSON object,
    // here {"error": "..."}.
    return Answer(status, {{"error", problem}});
}

HttpResponse TooMany(int seconds) {
    HttpResponse response = Problem(429, "too many requests; try again later");
    response.headers.emplace_back("Retry-After", std::to_string(seconds));
    return response;
}

HttpResponse Unavailable(int seconds) {
    HttpResponse response = Problem(503, "the server is busy; try again later");
    response.headers.emplace_back("Retry-After", std::to_string(seconds));
    return response;
}

// Upper-case digits are refused, so an id has a single accepted spelling.
bool IsHex(const std::string& text, std::size_t size) {
    return text.size() == size && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Nothing is percent-decoded. A part without '=' is skipped, a repeated name keeps its last value,
// and a value may itself contain '='. For "limit=5&around=ab" the parts are cut at 0..7 and 8..17,
// then `at` becomes 18 and the loop ends.
std::map<std::string, std::string> QueryOf(const std::string& query) {
    std::map<std::string, std::string> values;
    std::size_t at = 0;
    while (at <= query.size()) {
        // Without the min, the last part would leave `end` at npos, `end + 1` would wrap to 0 and
        // the loop would start over for ever.
        const std::size_t end = std::min(query.find('&', at), query.size());
        const std::string pair = query.substr(at, end - at);
        const std::size_t equals = pair.find('=');
        if (equals != std::string::npos) values[pair.substr(0, equals)] = pair.substr(equals + 1);
        at = end + 1;
    }
    return values;
}

const char* StatusName(RunStore::Status status) {
    switch (status) {
        case RunStore::Status::Queued:
            return "queued";
        case RunStore::Status::Verifying:
            return "verifying";
        case RunStore::Status::Accepted:
            return "accepted";
        case RunStore::Status::Refused:
            return "refused";
    }
    // Reached only by a value that matches no case above.
    return "queued";
}

Json RowJson(const RunStore::BoardRow& row) {
    return {{"rank", row.rank},         {"player", row.playerKey},    {"name", row.name},
            {"distance", row.distance}, {"continues", row.continues}, {"run", row.runId},
            {"verified", true}};
}

}  // namespace

// The limiters read settings_, not the parameter, which has been moved from by then. This relies
// on settings_ being declared before them in the class, since members are built in declaration
// order. The store, clock, admission and metrics are held by reference and must outlive the Api.
Api::Api(RunStore& store, const Clock& clock, const RunAdmission& admission, Metrics& metrics,
         Settings settings, std::function<void()> runQueued)
    : store_(store),
      clock_(clock),
      admission_(admission),
      metrics_(metrics),
      settings_(std::move(settings)),
      runQueued_(std::move(runQueued)),
      players_(clock, settings_.playerBurst, settings_.playerRefillMs),
      addresses_(clock, settings_.addressBurst, settings_.addressRefillMs) {}

HttpResponse Api::Handle(const HttpRequest& request) {
    const auto started = std::chrono::steady_clock::now();
    HttpResponse response;
    try {
        // Charged before routing, so health checks, preflights and requests for unknown paths use
        // up the address's allowance too. A positive result is the number of seconds to wait.
        const int wait = addresses_.Take(request.address);
        response = wait > 0 ? TooMany(wait) : Route(request);
    } catch (const std::exception& error) {
        // The exception's text goes to the log only; the client gets a fixed sentence.
        Engine::Log::Error(std::string("server: ") + error.what());
        response = Problem(500, "the server could not answer");
    }
    // Done after the catch so that 429 and 500 answers carry the headers too; without them a
    // browser would hide the answer from an allowed page.
    AddCors(request, response);
    // The raw target would make a new metric series for each run id, so RouteOf reduces it to a
    // route name first.
    metrics_.CountRequest(Metrics::RouteOf(request.method, request.target), response.status,
                          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    Engine::Log::Info(fmt::format("server: {} {} {} from {}", LogSafe(request.method, 10),
                                  LogSafe(request.target), response.status, LogSafe(request.address, 40)));
    return response;
}

HttpResponse Api::Busy() {
    // This path skips Handle, so the answer shows up in the shed counter but not in the request
    // counts or the request log.
    metrics_.CountShed("connections");
    return Unavailable(1);
}

void Api::AddCors(const HttpRequest& request, HttpResponse& response) const {
    const std::string origin = request.Header("origin");
    if (origin.empty() ||
        std::find(settings_.origins.begin(), settings_.origins.end(), origin) == settings_.origins.end()) {
        return;
    }
    response.headers.emplace_back("Access-Control-Allow-Origin", origin);
    // The answer names one origin, so a cache must not hand it to a page from another.
    response.headers.emplace_back("Vary", "Origin");
    if (request.method == "OPTIONS") {
        response.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST");
        // A browser sends these headers across origins only if the preflight answer lists them, so
        // a new signed header has to be added here as well.
        response.headers.emplace_back(
            "Access-Control-Allow-Headers",
            "Content-Type, X-Spiralrun-Key, X-Spiralrun-Time, X-Spiralrun-Nonce, X-Spiralrun-Signature");
        response.headers.emplace_back("Access-Control-Max-Age", "600");
    }
}

HttpResponse Api::Route(const HttpRequest& request) {
    const std::size_t question = request.target.find('?');
    const std::string path = request.target.substr(0, question);
    // The test for npos is needed: npos + 1 wraps to 0, and a target without '?' would become its
    // own query.
    const std::string query =
        question == std::string::npos ? std::string() : request.target.substr(question + 1);
    // Preflights carry no signature, so they are answered before the POST branch, whatever the
    // path.
    if (request.method == "OPTIONS") return {204, {}, "text/plain", {}};
    if (request.method == "POST") return Signed(request, path);
    if (request.method != "GET") return Problem(405, "only GET and POST are answered");
    if (path == "/healthz") return Answer(200, {{"ok", true}, {"simulation", admission_.Simulation()}});
    if (path == "/v1/config") return {200, settings_.remoteConfig, "application/json", {}};
    if (path == "/metrics") {
        // The queue lives in the store, so its size is read afresh for each scrape rather than
        // counted in Metrics.
        const RunStore::Waiting waiting = store_.CountWaiting();
        return {200, metrics_.Text({waiting.queued, waiting.verifying}), "text/plain; version=0.0.4", {}};
    }
    static const std::string runs = "/v1/runs/";
    // rfind with position 0 tests for a prefix without searching further. The bare "/v1/runs"
    // lacks the final slash and gets 404 on a GET.
    if (path.rfind(runs, 0) == 0) return RunVerdict(path.substr(runs.size()));
    static const std::string daily = "/v1/boards/daily/";
    if (path.rfind(daily, 0) == 0) return DailyBoard(path.substr(daily.size()), query);
    return Problem(404, "no such resource");
}

HttpResponse Api::Signed(const HttpRequest& request, const std::string& path) {
    // Unknown paths are turned away before the signature check, so they cost no player allowance
    // and no nonce. A new signed path must be added here and to the dispatch below, where whatever
    // is left over goes to SetName.
    if (path != "/v1/runs" && path != "/v1/events" && path != "/v1/players/me")
        return Problem(404, "no such resource");
    const std::int64_t now = clock_.NowMs();
    std::string problem;
    const RequestSignature::Signer signer = RequestSignature::Check(request, now, problem);
    if (signer.playerKey.empty()) return Problem(401, problem);
    // Comes after the signature check, so a request that fails it cannot spend the named player's
    // allowance.
    if (const int wait = players_.Take(signer.playerKey); wait > 0) return TooMany(wait);
    const std::int64_t window = RequestSignature::windowSeconds * 1000;
    // Taken after the rate limit, so a request told 429 has not used up its nonce. Refusals
    // further down, such as 413 or 503, have used it, and the same signed request sent again gets
    // 409.
    if (!store_.TakeNonce(signer.playerKey, signer.nonce, now, now - 2 * window))
        return Problem(409, "this request was sent before");
    store_.SeePlayer(signer.playerKey, now);
    if (path == "/v1/runs") return SubmitRun(request, signer.playerKey);
    if (path == "/v1/events") return AddEvents(request, signer.playerKey);
    return SetName(request, signer.playerKey);
}

HttpResponse Api::SubmitRun(const HttpRequest& request, const std::string& player) {
    if (request.body.size() > maxReplayBytes) return Problem(413, "a replay file is at most 256 KB");
    std::string problem;
    const std::optional<Halvex::Spiralrun::Replay> replay =
        Halvex::Spiralrun::ReplayCodec::Decode(request.body, problem);
    if (!replay) return Problem(400, "not a replay the server can read: " + problem);
    // An empty board name means the run was not admitted, with the reason in `problem`.
    const std::string board = admission_.BoardOf(*replay, clock_.NowMs(), problem);
    if (board.empty()) return Problem(422, problem);
    // Only queued runs count here, not those being verified. The test comes after decoding and
    // admission, so an unacceptable replay gets its final 400 or 422 even when the queue is full,
    // not an invitation to retry.
    if (store_.CountWaiting().queued >= settings_.maxQueuedRuns) {
        metrics_.CountShed("queue");
        return Unavailable(settings_.retryAfterSeconds);
    }
    RunStore::NewRun run;
    // The id is made from the replay alone, without the player, so the same replay sent by a
    // second player gets the same id.
    run.id = RunAdmission::RunKey(*replay);
    run.playerKey = player;
    run.board = board;
    run.simulation = replay->simulationVersion;
    run.replay = request.body;
    run.continues = static_cast<int>(replay->continues.size());
    run.submittedMs = clock_.NowMs();
    // The id goes back with the 409, so a client that missed the first answer can still ask for
    // the verdict.
    if (!store_.AddRun(run)) return Answer(409, {{"error", "this run was submitted before"}, {"id", run.id}});
    // Called only once the run is in the store, so whoever is woken can find it. The callback may
    // be empty.
    if (runQueued_) runQueued_();
    return Answer(202, {{"id", run.id}, {"status", "queued"}});
}

HttpResponse Api::AddEvents(const HttpRequest& request, const std::string& player) {
    if (request.body.size() > maxEventBytes) return Problem(413, "an event batch is at most 64 KB");
    // The `false` turns parse exceptions off: broken JSON comes back as a discarded value and is
    // answered 400 instead of reaching Handle as a 500.
    const Json batch = Json::parse(request.body, nullptr, false);
    if (batch.is_discarded()) return Problem(400, "the body is not JSON");
    // The order of tests matters: operator[] on a const object needs the key to exist, so contains
    // comes first. An empty array passes and is answered with "events": 0.
    if (!batch.is_array() || batch.size() > maxEventsInBatch ||
        !std::all_of(batch.begin(), batch.end(), [](const Json& event) {
            return event.is_object() && event.contains("name") && event["name"].is_string();
        })) {
        return Problem(422, "an event batch is an array of at most 200 objects, each with a \"name\"");
    }
    store_.AddEvents(player, clock_.NowMs(), batch.dump());
    return Answer(202, {{"events", batch.size()}});
}

HttpResponse Api::SetName(const HttpRequest& request, const std::string& player) {
    if (request.body.size() > maxNameBodyBytes) return Problem(413, "the body is at most 1 KB");
    const Json body = Json::parse(request.body, nullptr, false);
    if (body.is_discarded()) return Problem(400, "the body is not JSON");
    if (!body.is_object() || !body.contains("name") || !body["name"].is_string())
        return Problem(422, "the body is {\"name\": \"...\"}");
    const std::string name = body["name"].get<std::string>();
    if (const std::string problem = PlayerName::Problem(name); !problem.empty()) return Problem(422, problem);
    store_.SetName(player, name);
    return Answer(200, {{"name", name}});
}

HttpResponse Api::RunVerdict(const std::string& id) {
    if (!IsHex(id, 32)) return Problem(400, "a run id is 32 hex digits");
    const std::optional<RunStore::Run> run = store_.FindRun(id);
    if (!run) return Problem(404, "no such run");
    Json verdict = {{"id", run->id},
                    {"status", StatusName(run->status)},
                    {"board", run->board},
                    {"continues", run->continues}};
    // A reason is given only for a refused run, and distance and rank only for an accepted one.
    // The rank is worked out on each request, so it can change between two calls.
    if (run->status == RunStore::Status::Refused) verdict["reason"] = run->reason;
    if (run->status == RunStore::Status::Accepted) {
        const auto [rank, total] = store_.RankOf(run->board, run->playerKey, run->distance);
        verdict["distance"] = run->distance;
        verdict["rank"] = rank;
        verdict["total"] = total;
    }
    return Answer(200, verdict);
}

HttpResponse Api::DailyBoard(const std::string& date, const std::string& query) {
    static const std::regex datePattern(R"(^[0-9]{4}-[0-9]{2}-[0-9]{2}$)");
    if (!std::regex_match(date, datePattern)) return Problem(400, "a date is YYYY-MM-DD");
    std::map<std::string, std::string> values = QueryOf(query);
    int limit = defaultBoardRows;
    if (const auto found = values.find("limit"); found != values.end()) {
        const std::string& text = found->second;
        // from_chars must use up the whole text: "25" passes, "25x" stops early, "" and "+5" do
        // not parse, and "0" and "101" fall outside the range.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), limit);
        if (error != std::errc{} || end != text.data() + text.size() || limit < 1 || limit > maxBoardRows)
            return Problem(400, "limit is a whole number from 1 to 100");
    }
    // operator[] yields an empty string when the name is absent, so a missing "around" and
    // "around=" are treated alike.
    const std::string around = values["around"];
    if (!around.empty() && !IsHex(around, 64)) return Problem(400, "around is a player key of 64 hex digits");
    const std::string board = "daily/" + date;
    const RunStore::Board rows = store_.BoardOf(board, limit, around, aroundReach);
    Json top = Json::array();
    for (const RunStore::BoardRow& row : rows.top) top.push_back(RowJson(row));
    Json near = Json::array();
    for (const RunStore::BoardRow& row : rows.around) near.push_back(RowJson(row));
    return Answer(200, {{"board", board}, {"total", rows.total}, {"top", top}, {"around", near}});
}

}  // namespace Server
