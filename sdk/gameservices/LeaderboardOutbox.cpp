/*
 * Keeps finished runs in a durable on-disk queue and moves them into the leaderboard file in
 * background passes. Submit and Deliver both go through Start, which runs an OutboxPass: it queues
 * the new run if there is one, then delivers waiting runs under the Store's mutex. The outcome
 * collects in a Pass, which Finished logs and uses to schedule another try while runs remain.
 * Passes share the Store, so one can end its work after the outbox is gone. The outbox itself must
 * be held by a shared_ptr, or its weak references are empty and no pass is reported or retried.
 */
#include "sdk/gameservices/LeaderboardOutbox.h"

#include <charconv>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/system/BackgroundJob.h"
#include "engine/system/BackgroundTask.h"
#include "engine/system/BackgroundWork.h"
#include "engine/system/InputGates.h"

namespace Platform {

namespace {

constexpr std::string_view header = "leaderboard-run 1";
// A run's item is a few dozen bytes; anything near this is no item of ours.
constexpr std::size_t maxItemBytes = 4096;
constexpr std::size_t maxContext = 64;

// The whole text must be a number: "12" gives 12, while "", "+5", "12x" and values past 64 bits
// give null.
std::optional<std::int64_t> Whole(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// An empty id is valid, as a run may have none; otherwise it is 32 lower-case hex digits.
bool IsRunId(std::string_view text) {
    return text.empty() ||
           (text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos);
}

bool IsPlainText(std::string_view text) {
    for (const char c : text) {
        // Without the cast, bytes of UTF-8 text from 0x80 up would be negative where char is
        // signed, and would be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
}

std::string Printable(const std::filesystem::path& path) {
    return Engine::InputGates::PrintableForLog(path.string());
}

// One pass in up to two slices: Step returns true to be called again after the queueing attempt
// and false after the delivery. If queueing fails, `run_` keeps its value and the second slice
// offers it to the leaderboard directly.
class OutboxPass final : public Engine::BackgroundJob {
public:
    OutboxPass(std::shared_ptr<LeaderboardOutbox::Store> store, std::optional<LeaderboardScore> run,
               std::function<void(const std::string&)> acknowledged, std::weak_ptr<LeaderboardOutbox> owner,
               std::function<void(const LeaderboardOutbox::Pass&)> done)
        : store_(std::move(store)),
          run_(std::move(run)),
          acknowledged_(std::move(acknowledged)),
          owner_(std::move(owner)),
          done_(std::move(done)) {}

    // The run is queued in a slice of its own and acknowledged at once, before the delivery that
    // may wait on the leaderboard's lock.
    bool Step() override {
        if (run_ && !queueTried_) {
            queueTried_ = true;
            if (store_->Queue(*run_, pass_)) {
                run_.reset();
                if (acknowledged_) Engine::MainThread::Post([ack = std::move(acknowledged_)] { ack(""); });
                // A moved-from std::function has no guaranteed state, so it is cleared to keep
                // Finish from acknowledging a second time.
                acknowledged_ = nullptr;
            }
            return true;
        }
        store_->Deliver(run_, pass_);
        return false;
    }
    void Finish() override {
        // Still set only when queueing failed. An empty submitError then means the run went
        // straight into the leaderboard, which counts as success; otherwise the queue's error is
        // the answer. The submitter hears this even if the outbox is gone, unlike `done_`.
        if (acknowledged_) acknowledged_(pass_.submitError.empty() ? "" : pass_.queueError);
        if (owner_.lock()) done_(pass_);
    }

private:
    std::shared_ptr<LeaderboardOutbox::Store> store_;
    std::optional<LeaderboardScore> run_;  // while not queued
    std::function<void(const std::string&)> acknowledged_;
    std::weak_ptr<LeaderboardOutbox> owner_;
    std::function<void(const LeaderboardOutbox::Pass&)> done_;
    LeaderboardOutbox::Pass pass_;
    bool queueTried_ = false;
};

}  // namespace

// Score 100, start 5, no run id and context "daily" give "leaderboard-run 1\n100\n5\n\ndaily". The
// context comes last and has no closing newline; Decode relies on this order.
std::string LeaderboardOutbox::Encode(const LeaderboardScore& run) {
    return std::string(header) + "\n" + std::to_string(run.score) + "\n" + std::to_string(run.startedMs) +
           "\n" + run.runId + "\n" + run.context;
}

std::optional<LeaderboardScore> LeaderboardOutbox::Decode(std::string_view bytes) {
    std::vector<std::string_view> lines;
    // Each of the first four lines must end in a newline, even an empty run id. What is left in
    // `bytes` afterwards is the context, where IsPlainText refuses any further newline.
    for (int i = 0; i < 4; ++i) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        lines.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
    }
    const std::optional<std::int64_t> score = Whole(lines[1]);
    const std::optional<std::int64_t> started = Whole(lines[2]);
    if (lines[0] != header || !score || !started || !IsRunId(lines[3]) || bytes.size() > maxContext ||
        !IsPlainText(bytes)) {
        return std::nullopt;
    }
    return LeaderboardScore{*score, std::string(bytes), *started, std::string(lines[3])};
}

LeaderboardOutbox::Store::Store(std::filesystem::path file, std::filesystem::path queueFolder)
    : leaderboardFile(std::move(file)), queue(std::move(queueFolder), maxItemBytes) {}

// No lock: every item is a file of its own, so a delivery under way (or another game's) never meets
// a half-put one, and the run is acknowledged without waiting for that delivery.
bool LeaderboardOutbox::Store::Queue(const LeaderboardScore& run, Pass& pass) {
    pass.queueError = queue.Put(Encode(run));
    return pass.queueError.empty();
}

void LeaderboardOutbox::Store::Deliver(const std::optional<LeaderboardScore>& unqueued, Pass& pass) {
    // Submit starts a pass even while another runs, so deliveries can overlap. The mutex lets one
    // at a time create and use the shared writer and work through the queue.
    const std::lock_guard lock(mutex);
    if (!writer) writer.emplace(leaderboardFile, LocalLeaderboard::offTheFrameBusyMs, false);
    // A run that could not be queued goes straight in, or is not acknowledged.
    if (unqueued) {
        if (std::optional<std::string> error = writer->Submit(*unqueued)) {
            // deliveryError stops the loop below before it tries a queued run; submitError records
            // that this run is in neither place.
            pass.deliveryError = *error;
            pass.submitError = *error;
        } else {
            ++pass.written;
        }
    }
    for (const Engine::DurableQueue::Item& item : queue.Oldest(runsPerPass, pass.problems)) {
        if (!pass.deliveryError.empty()) break;
        const std::optional<LeaderboardScore> queued = Decode(item.bytes);
        // An unreadable item is renamed with a suffix and skipped, so it does not hold up the runs
        // behind it.
        if (!queued) {
            std::error_code error;
            std::filesystem::rename(item.file, std::filesystem::path(item.file) += ".refused", error);
            pass.problems.push_back(item.file.string() + " is not a queued run; moved it aside");
            continue;
        }
        // The first failure ends the pass and leaves this run and the later ones queued. An item
        // is removed only after its run is written; the reverse order could lose a run if the game
        // were killed in between.
        if (std::optional<std::string> error = writer->Submit(*queued)) {
            pass.deliveryError = *error;
            break;
        }
        (void)queue.Remove(item);
        ++pass.written;
    }
    // Counted after the loop, so it covers runs beyond runsPerPass as well as those a failure left
    // behind.
    pass.waiting = queue.Count();
}

LeaderboardOutbox::LeaderboardOutbox(std::filesystem::path leaderboardFile, std::filesystem::path queueFolder)
    : store_(std::make_shared<Store>(std::move(leaderboardFile), std::move(queueFolder))) {}

LeaderboardOutbox::~LeaderboardOutbox() = default;

// Queued off the frame, as a small synced file, so the run is safe from the moment it is
// acknowledged, whatever the delivery that follows meets. The queue needs no lock of the leaderboard's.
void LeaderboardOutbox::Submit(const LeaderboardScore& run,
                               std::function<void(const std::string&)> acknowledged) {
    Start(run, std::move(acknowledged));
}

void LeaderboardOutbox::Deliver() {
    // A pass under way takes what waits, and asks again if some is left.
    for (const auto& task : tasks_) {
        if (!task->Finished()) return;
    }
    Start(std::nullopt, nullptr);
}

void LeaderboardOutbox::Complete() {
    // Walks a copy, so a callback that submits another run meanwhile can change `tasks_` without
    // invalidating the loop. A task added that way is not waited for here.
    for (const auto& task : std::vector(tasks_)) task->Complete();
}

std::vector<LeaderboardScore> LeaderboardOutbox::Waiting() const {
    std::vector<LeaderboardScore> runs;
    // Reads the queue without the Store's mutex, so it does not wait for a delivery. Items that
    // fail to decode are left out of the result and stay in place for Deliver to handle.
    for (const Engine::DurableQueue::Item& item : store_->queue.Newest(runsShownWaiting)) {
        if (std::optional<LeaderboardScore> run = Decode(item.bytes)) runs.push_back(std::move(*run));
    }
    return runs;
}

void LeaderboardOutbox::Start(std::optional<LeaderboardScore> run,
                              std::function<void(const std::string&)> acknowledged) {
    // Drops finished tasks here, so the list does not grow with every run submitted.
    std::erase_if(tasks_, [](const auto& task) { return task->Finished(); });
    std::weak_ptr<LeaderboardOutbox> owner = weak_from_this();
    auto done = [owner](const Pass& pass) {
        if (auto self = owner.lock()) self->Finished(pass);
    };
    tasks_.push_back(Engine::BackgroundWork::Start(std::make_unique<OutboxPass>(
        store_, std::move(run), std::move(acknowledged), owner, std::move(done))));
}

void LeaderboardOutbox::Finished(const Pass& pass) {
    Report(pass);
    // At most one retry is pending, however many passes end with runs left over.
    if (pass.waiting == 0 || retryPosted_) return;
    retryPosted_ = true;
    std::weak_ptr<LeaderboardOutbox> owner = weak_from_this();
    timer_.PostAfter(retrySeconds, [owner] {
        if (auto self = owner.lock()) {
            // Cleared before Deliver, so that the pass it starts can post the next retry.
            self->retryPosted_ = false;
            self->Deliver();
        }
    });
}

// One line per kind of failure, however many runs meet it, and one when the runs go in again.
void LeaderboardOutbox::Report(const Pass& pass) {
    for (const std::string& problem : pass.problems)
        Engine::Log::Warning("leaderboard: " + Engine::InputGates::PrintableForLog(problem));
    const std::string failure = !pass.deliveryError.empty() ? pass.deliveryError : std::string();
    // Compares with the last failure logged: passes ending in "locked", "locked" and then a
    // successful write log one error, nothing, and one recovery line. A different error text is
    // logged anew.
    if (!failure.empty() && failure != reported_) {
        reported_ = failure;
        if (!pass.submitError.empty()) {
            Engine::Log::Error("leaderboard: a run could not be kept: " +
                               Engine::InputGates::PrintableForLog(pass.queueError) + "; and " +
                               Printable(store_->leaderboardFile) + ": " + failure);
        } else {
            Engine::Log::Error("leaderboard: cannot write " + Printable(store_->leaderboardFile) + ": " +
                               failure + "; runs wait in " + Printable(store_->queue.Folder()) +
                               " and go in once it can be written");
        }
    } else if (failure.empty() && !reported_.empty() && pass.written > 0) {
        reported_.clear();
        Engine::Log::Info("leaderboard: the runs that waited are in " + Printable(store_->leaderboardFile));
    }
}

}  // namespace Platform
