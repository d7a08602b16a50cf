/*
 * Moves replays from the durable queue to the server one at a time. Send signs and posts the
 * oldest item, Answered sorts the reply, and then Sent removes the item and calls Send again, or
 * Failed arms a timer that does so later. The flags stopped_ and retryPending_, together with
 * call_.Busy(), keep a second request or timer from starting alongside the first.
 */
#include "sdk/online/RunServerOutbox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/system/InputGates.h"

namespace Platform {

namespace {

// What the server will never take, however often it is sent.
bool RefusedForGood(long status) {
    // Other failures, such as 401, 429 or 503, are not listed here and so lead to a retry.
    return status == 400 || status == 413 || status == 422;
}

std::string Printable(std::string_view text) {
    return Engine::InputGates::PrintableForLog(text);
}

}  // namespace

RunServerOutbox::RunServerOutbox(std::string server, std::filesystem::path dataFolder, UnixClock clock)
    : server_(std::move(server)),
      dataFolder_(std::move(dataFolder)),
      clock_(std::move(clock)),
      queue_(dataFolder_ / folderName, maxReplayBytes) {}

std::string RunServerOutbox::Submit(std::string_view replay) {
    std::string problem = queue_.Put(replay);
    // Runs even when Put failed, since older replays may still be waiting.
    if (!stopped_) Send();
    return problem;
}

void RunServerOutbox::Deliver() {
    stopped_ = false;
    Send();
}

void RunServerOutbox::Stop() {
    stopped_ = true;
    call_.Cancel(quitGrace);
}

void RunServerOutbox::Send() {
    // LoadKey comes last because it touches the disk and, on failure, arms the retry timer; the
    // tests before it keep a second timer from being armed.
    if (stopped_ || call_.Busy() || retryPending_ || !LoadKey()) return;
    std::vector<std::string> problems;
    std::vector<Engine::DurableQueue::Item> oldest = queue_.Oldest(1, problems);
    for (const std::string& problem : problems) Engine::Log::Warning("server: " + Printable(problem));
    if (oldest.empty()) return;
    Engine::DurableQueue::Item item = std::move(oldest.front());
    // Signed anew for each try, so a run that waited for hours still goes out with the current
    // time and a new nonce.
    ServerCall::Request request = client_->Submit(item.bytes, clock_());
    (void)call_.Start(std::move(request), [this, item = std::move(item)](const UrlDownload& download) {
        Answered(item, download);
    });
}

void RunServerOutbox::Complete() {
    call_.Complete();
}

bool RunServerOutbox::LoadKey() {
    if (client_) return true;
    std::string problem;
    std::optional<PlayerKey> key = PlayerKey::LoadOrCreate(dataFolder_, problem);
    if (!key) {
        Failed(problem);
        return false;
    }
    client_.emplace(server_, std::move(*key));
    return true;
}

void RunServerOutbox::Answered(const Engine::DurableQueue::Item& item, const UrlDownload& download) {
    const RunServerClient::Answer answer = RunServerClient::ReadAnswer(download);
    // A 409 without a run id does not show that the server holds this run, so it counts as a
    // failure and the run stays queued.
    if (answer.status == 202 || (answer.status == 409 && !answer.runId.empty())) {
        Sent(item);
        return;
    }
    if (RefusedForGood(answer.status)) {
        Engine::Log::Warning("server: " + Engine::InputGates::UrlForLog(server_) + " refused a run (HTTP " +
                             std::to_string(answer.status) + ": " + Printable(answer.error) +
                             "); it is not sent again");
        // Taken out like a delivered run, so that one refused replay does not block those behind
        // it.
        Sent(item);
        return;
    }
    Failed(answer.status == 0 ? "no answer: " + answer.error
                              : "HTTP " + std::to_string(answer.status) +
                                    (answer.error.empty() ? std::string() : ": " + answer.error));
}

// Out of the queue (another game may have taken it out first), and on to the next.
void RunServerOutbox::Sent(const Engine::DurableQueue::Item& item) {
    (void)queue_.Remove(item);
    // The next failure starts again at the shortest wait.
    failures_ = 0;
    if (!reported_.empty()) {
        reported_.clear();
        Engine::Log::Info("server: the runs that waited go out to " + Engine::InputGates::UrlForLog(server_));
    }
    Send();
}

void RunServerOutbox::Failed(const std::string& why) {
    ++failures_;
    // The first failure waits 5 s, the second 10 s and the sixth 160 s; the seventh would be 320 s
    // and is cut to 300 s.
    retrySeconds_ = std::min(longestRetrySeconds, firstRetrySeconds * std::pow(2.0, failures_ - 1));
    // Only a change of reason is logged, so repeated 503 answers with the same text give one line.
    if (why != reported_) {
        reported_ = why;
        Engine::Log::Warning("server: cannot send runs to " + Engine::InputGates::UrlForLog(server_) + ": " +
                             Printable(why) + "; they wait in " + Printable(queue_.Folder().string()) +
                             " and are tried again");
    }
    retryPending_ = true;
    // The timer may fire after the outbox is gone; the weak pointer then locks to null and nothing
    // happens.
    std::weak_ptr<RunServerOutbox> owner = weak_from_this();
    timer_.PostAfter(retrySeconds_, [owner] {
        if (auto self = owner.lock()) {
            // Cleared before Send, which returns at once while it is set.
            self->retryPending_ = false;
            self->Send();
        }
    });
}

}  // namespace Platform
