#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "server/ReplayVerifier.h"
#include "server/RunStore.h"

namespace Server {

// The worker pool: each worker takes the oldest queued run from the store, re-simulates it and writes
// its verdict, until stopped. The queue is the store's, so runs queued before a restart are verified
// after it.
class VerificationWorkers {
public:
    VerificationWorkers(RunStore& store, ReplayVerifier& verifier, int count);
    ~VerificationWorkers();
    VerificationWorkers(const VerificationWorkers&) = delete;
    VerificationWorkers& operator=(const VerificationWorkers&) = delete;

    // A run was queued.
    void Wake();

private:
    void Work();
    void Verify(const RunStore::Job& job);

    RunStore& store_;
    ReplayVerifier& verifier_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace Server
