#pragma once

#include <functional>
#include <string>
#include <vector>

#include "server/Clock.h"
#include "server/HttpRequest.h"
#include "server/HttpResponse.h"
#include "server/Metrics.h"
#include "server/RateLimiter.h"
#include "server/RunAdmission.h"
#include "server/RunStore.h"

namespace Server {

// The HTTP/JSON API, whatever carries it: every request in, one response out, one log line each.
// Posts are signed by a player; reads are open to anyone.
class Api {
public:
    static constexpr std::size_t maxReplayBytes = 256 * 1024;
    static constexpr std::size_t maxEventBytes = 64 * 1024;
    static constexpr int maxBoardRows = 100;

    struct Settings {
        std::vector<std::string> origins;  // browser pages allowed to call (CORS)
        std::string remoteConfig;          // the remote settings, JSON
        // Requests a player, and an address, may make at once, then one per interval.
        int playerBurst = 30;
        std::int64_t playerRefillMs = 2000;
        int addressBurst = 120;
        std::int64_t addressRefillMs = 250;
        // Runs waiting for a worker past which a new one is answered 503 with Retry-After, so the
        // queue a client waits in stays its outbox rather than a wait of hours here.
        long maxQueuedRuns = 20000;
        int retryAfterSeconds = 30;
    };

    Api(RunStore& store, const Clock& clock, const RunAdmission& admission, Metrics& metrics,
        Settings settings, std::function<void()> runQueued);

    [[nodiscard]] HttpResponse Handle(const HttpRequest& request);
    // The answer to a connection the transport has no room for, counted as load shed.
    [[nodiscard]] HttpResponse Busy();

private:
    HttpResponse Route(const HttpRequest& request);
    HttpResponse Signed(const HttpRequest& request, const std::string& path);
    HttpResponse SubmitRun(const HttpRequest& request, const std::string& player);
    HttpResponse AddEvents(const HttpRequest& request, const std::string& player);
    HttpResponse SetName(const HttpRequest& request, const std::string& player);
    HttpResponse RunVerdict(const std::string& id);
    HttpResponse DailyBoard(const std::string& date, const std::string& query);
    void AddCors(const HttpRequest& request, HttpResponse& response) const;

    RunStore& store_;
    const Clock& clock_;
    const RunAdmission& admission_;
    Metrics& metrics_;
    Settings settings_;
    std::function<void()> runQueued_;
    RateLimiter players_;
    RateLimiter addresses_;
};

}  // namespace Server
