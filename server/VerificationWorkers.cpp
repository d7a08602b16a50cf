#include "server/VerificationWorkers.h"

#include <chrono>
#include <stdexcept>

#include "engine/core/Log.h"

namespace Server {

VerificationWorkers::VerificationWorkers(RunStore& store, ReplayVerifier& verifier, int count)
    : store_(store), verifier_(verifier) {
    store_.RequeueTaken();
    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
}

VerificationWorkers::~VerificationWorkers() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void VerificationWorkers::Wake() {
    wake_.notify_one();
}

void VerificationWorkers::Work() {
    while (true) {
        std::optional<RunStore::Job> job;
        try {
            job = store_.TakeJob();
        } catch (const std::runtime_error& error) {
            Engine::Log::Error(std::string("server: cannot take a run to verify: ") + error.what());
        }
        if (job) {
            Verify(*job);
            continue;
        }
        std::unique_lock<std::mutex> hold(lock_);
        if (stopping_) return;
        // Woken by a new run; the timeout picks up runs another process queued.
        wake_.wait_for(hold, std::chrono::seconds(1));
        if (stopping_) return;
    }
}

void VerificationWorkers::Verify(const RunStore::Job& job) {
    const Resimulation::Outcome outcome = verifier_.Verify(job.replay);
    try {
        if (outcome.matches) {
            store_.Accept(job.id, outcome.distance);
            Engine::Log::Info("server: run " + job.id + " accepted, " + std::to_string(outcome.distance) +
                              " m");
        } else {
            store_.Refuse(job.id, outcome.problem);
            Engine::Log::Info("server: run " + job.id + " refused: " + outcome.problem);
        }
    } catch (const std::runtime_error& error) {
        Engine::Log::Error(std::string("server: cannot keep the verdict of run ") + job.id + ": " +
                           error.what());
    }
}

}  // namespace Server
