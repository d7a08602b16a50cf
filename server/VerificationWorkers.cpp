/*
 * Runs threads that take runs from the store and write back verdicts, and one more that renews the
 * pool's leases. Work passes each job from TakeJob to Verify and sleeps when there is none; Wake
 * cuts that sleep short. The destructor sets stopping_ under lock_ and joins the threads, which
 * use the store, verifier, clock and metrics by reference or pointer, so those must outlive the
 * pool.
 */
#include "server/VerificationWorkers.h"

#include <fmt/format.h>
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <stdexcept>

#include "engine/core/Log.h"

namespace Server {

VerificationWorkers::VerificationWorkers(RunStore& store, ReplayVerifier& verifier, const Clock& clock,
                                         Settings settings)
    : store_(store), verifier_(verifier), clock_(clock), settings_(std::move(settings)) {
    for (int i = 0; i < settings_.count; ++i) threads_.emplace_back([this] { Work(); });
    threads_.emplace_back([this] { RenewLeases(); });
}

VerificationWorkers::~VerificationWorkers() {
    {
        // Setting the flag under the lock means no thread can read it as false and then miss the
        // notify before it waits.
        const std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    stop_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void VerificationWorkers::Wake() {
    // A notify that comes just before a worker starts to wait is missed; the one-second timeout in
    // Work makes up for it.
    wake_.notify_one();
}

std::string VerificationWorkers::UniqueName() {
    // One byte of the zeroed array is held back, so the name stays terminated. A result looks like
    // web1/4242/0000beef; the random part separates processes with equal host and process id.
    std::array<char, 256> host{};
    gethostname(host.data(), host.size() - 1);
    return fmt::format("{}/{}/{:08x}", host.data(), getpid(), randombytes_random());
}

void VerificationWorkers::Work() {
    while (true) {
        std::optional<RunStore::Job> job;
        try {
            job = store_.TakeJob(settings_.name, clock_.NowMs(), settings_.leaseMs);
        } catch (const std::runtime_error& error) {
            // job stays empty, so a failing store is asked again after the wait below, not in a
            // tight loop.
            Engine::Log::Error(std::string("server: cannot take a run to verify: ") + error.what());
        }
        if (job) {
            Verify(*job);
            continue;
        }
        std::unique_lock<std::mutex> hold(lock_);
        if (stopping_) return;
        // Woken by a new run; the timeout picks up runs another process queued or left behind.
        wake_.wait_for(hold, std::chrono::seconds(1));
        if (stopping_) return;
    }
}

void VerificationWorkers::RenewLeases() {
    // A lease of 30000 ms is renewed every 10000, so one failed renewal leaves time for another.
    // The floor of 1 keeps a tiny lease from giving a wait of zero.
    const auto every = std::chrono::milliseconds(std::max<std::int64_t>(1, settings_.leaseMs / 3));
    std::unique_lock<std::mutex> hold(lock_);
    while (!stop_.wait_for(hold, every, [this] { return stopping_; })) {
        // The store is called without the lock, so workers and the destructor need not wait for
        // it.
        hold.unlock();
        try {
            store_.RenewLeases(settings_.name, clock_.NowMs(), settings_.leaseMs);
        } catch (const std::runtime_error& error) {
            Engine::Log::Error(std::string("server: cannot renew the runs being verified: ") + error.what());
        }
        hold.lock();
    }
}

void VerificationWorkers::Verify(const RunStore::Job& job) {
    try {
        // A run whose verification took its worker down again and again stops coming back.
        if (job.attempts > maxAttempts) {
            // With maxAttempts at 3, a job at attempt 3 is still verified and one at 4 ends here.
            store_.Refuse(job.id, fmt::format("its verification stopped {} times", maxAttempts));
            Engine::Log::Info("server: run " + job.id + " refused: its verification kept stopping");
            return;
        }
        const auto started = std::chrono::steady_clock::now();
        const Resimulation::Outcome outcome = verifier_.Verify(job.replay);
        if (settings_.metrics != nullptr) {
            settings_.metrics->CountVerification(
                outcome.matches,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        }
        if (outcome.matches) {
            store_.Accept(job.id, outcome.distance);
            Engine::Log::Info("server: run " + job.id + " accepted, " + std::to_string(outcome.distance) +
                              " m");
        } else {
            store_.Refuse(job.id, outcome.problem);
            Engine::Log::Info("server: run " + job.id + " refused: " + outcome.problem);
        }
    } catch (const std::runtime_error& error) {
        // An exception that left the thread's function would end the whole process, so it stops
        // here.
        Engine::Log::Error(std::string("server: cannot keep the verdict of run ") + job.id + ": " +
                           error.what());
    }
}

}  // namespace Server
