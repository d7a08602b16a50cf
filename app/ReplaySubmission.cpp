/*
 * Submits a recorded run to the run server and waits for the outcome, one blocking request after
 * another. The file is read and encoded again, the run is sent once, and its verdict is then
 * polled under the run id from the first answer until it is decided or the time is up. Each way
 * out of Run passes through Say, which prints one line and hands back the exit code.
 */
#include "app/ReplaySubmission.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "engine/system/Application.h"
#include "game/replay/ReplayCodec.h"
#include "game/replay/ReplayStore.h"
#include "sdk/backend/CurlDownload.h"
#include "sdk/online/RunServerClient.h"

namespace App {

namespace {

using Platform::RunServerClient;

// At 250 ms a wait of 120 s allows at most 480 polls, fewer by the time the requests themselves
// take.
constexpr auto pollInterval = std::chrono::milliseconds(250);

// The command waits for its answers: nothing else runs meanwhile.
RunServerClient::Answer Ask(const Platform::ServerCall::Request& request) {
    // One flag that is never set serves each call, so a request ends only by its answer or its own
    // failure.
    static const auto notCancelled = std::make_shared<std::atomic<bool>>(false);
    return RunServerClient::ReadAnswer(
        Platform::CurlDownload::Send(request.post, request.url, request.headers, request.body,
                                     Platform::ServerCall::maxAnswerBytes, notCancelled));
}

// A verdict goes to standard output, whichever it is; a failure to get one to standard error.
int Say(int code, const std::string& line, bool verdict = false) {
    std::fprintf(verdict ? stdout : stderr, "spiralrun: %s\n", line.c_str());
    return code;
}

// The submission's first answer: the run's id on the server, or the exit code after its line.
int Sent(const RunServerClient::Answer& sent, const std::string& server) {
    if (sent.status == 0) return Say(1, "submit: no answer from " + server + ": " + sent.error);
    // Zero means go on to polling, not that the run was accepted. A 409 that names a run has
    // something to poll for, while a 409 without an id falls through to the refusal.
    if (sent.status == 202 || (sent.status == 409 && !sent.runId.empty())) return 0;
    return Say(1, "refused: " + (sent.error.empty() ? "HTTP " + std::to_string(sent.status) : sent.error),
               true);
}

int Verdict(const RunServerClient::Answer& verdict) {
    if (verdict.verdict == "accepted") {
        char distance[32];
        std::snprintf(distance, sizeof distance, "%.1f", verdict.distance);
        return Say(0,
                   "accepted: " + std::string(distance) + " m on " + verdict.board + ", rank " +
                       std::to_string(verdict.rank) + " of " + std::to_string(verdict.total) + " (run " +
                       verdict.runId + ")",
                   true);
    }
    return Say(1, "refused: " + verdict.reason + " (run " + verdict.runId + ")", true);
}

}  // namespace

int ReplaySubmission::Run(const Options& options) {
    const std::string& file = options.submit;
    std::string problem;
    const std::optional<Halvex::Spiralrun::Replay> replay =
        Halvex::Spiralrun::ReplayStore::Read(file, problem);
    if (!replay) return Say(1, "submit " + file + ": " + problem);
    // Checked before the key is loaded and before any request is made.
    if (replay->autopilot)
        return Say(1, "submit " + file + ": the autopilot steered this run; its runs are never sent");
    // Written again in this build's format: a file of an older one then names its simulation too.
    const std::string bytes = Halvex::Spiralrun::ReplayCodec::Encode(*replay);
    std::optional<Platform::PlayerKey> key =
        Platform::PlayerKey::LoadOrCreate(Engine::Application::persistentDataPath(), problem);
    if (!key) return Say(1, "submit: " + problem);
    const RunServerClient client(options.server, std::move(*key));
    const RunServerClient::Answer sent = Ask(client.Submit(bytes, std::time(nullptr)));
    if (const int failed = Sent(sent, options.server); failed != 0) return failed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(verdictWaitSeconds);
    // The deadline is tested only between polls, so a request begun just before it may finish
    // later.
    while (std::chrono::steady_clock::now() < deadline) {
        const RunServerClient::Answer verdict = Ask(client.Verdict(sent.runId));
        // Any other answer, including one with no verdict because the request failed, leads to
        // another poll, so a brief loss of connection does not end the wait.
        if (verdict.verdict == "accepted" || verdict.verdict == "refused") return Verdict(verdict);
        std::this_thread::sleep_for(pollInterval);
    }
    return Say(
        1, "submit: no verdict within " + std::to_string(verdictWaitSeconds) + " s (run " + sent.runId + ")");
}

}  // namespace App
