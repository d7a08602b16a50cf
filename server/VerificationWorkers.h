#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Clock.h"
#include "server/Metrics.h"
#include "server/ReplayVerifier.h"
#include "server/RunStore.h"

namespace Server {

// The worker pool: each worker takes the oldest waiting run from the store, re-simulates it and writes
// its verdict, until stopped. The queue is the store's, shared by every server process on it: a run is
// held under a lease that this pool renews while it lives, so the runs of a process that died are
// taken again by any other once their lease runs out.
class VerificationWorkers {
public:
    static constexpr int maxAttempts = 3;

    struct Settings {
        int count = 1;
        std::string name;              // this process among the store's workers
        std::int64_t leaseMs = 30000;  // renewed every third of it
        Metrics* metrics = nullptr;    // counts each verdict, when given
    };

    VerificationWorkers(RunStore& store, ReplayVerifier& verifier, const Clock& clock, Settings settings);
    ~VerificationWorkers();
    VerificationWorkers(const VerificationWorkers&) = delete;
    VerificationWorkers& operator=(const VerificationWorkers&) = delete;

    // A run was queued.
    void Wake();
    // A name no other process has: host, process id and a random part.
    [[nodiscard]] static std::string UniqueName();

private:
    void Work();
    void RenewLeases();
    void Verify(const RunStore::Job& job);

    RunStore& store_;
    ReplayVerifier& verifier_;
    const Clock& clock_;
    Settings settings_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace Server
