/*
 * Refills buckets on demand: Take adds the tokens earned since the bucket's last use, then spends
 * one or tells the wait.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace Server {

RateLimiter::RateLimiter(const Clock& clock, int burst, std::int64_t refillMs)
    : clock_(clock), burst_(burst), refillMs_(refillMs) {}

int RateLimiter::Take(const std::string& key) {
    const std::int64_t now = clock_.NowMs();
    const std::lock_guard<std::mutex> hold(lock_);
    Forget(now);
    auto [at, added] = buckets_.try_emplace(key, Bucket{static_cast<double>(burst_), now});
    Bucket& bucket = at->second;
    const double refilled =
        static_cast<double>(std::max<std::int64_t>(0, now - bucket.atMs)) / static_cast<double>(refillMs_);
    bucket.tokens = std::min(static_cast<double>(burst_), bucket.tokens + refilled);
    bucket.atMs = now;
    if (bucket.tokens >= 1) {
        bucket.tokens -= 1;
        return 0;
    }
    // With refillMs 10000 and 0.4 tokens left, 0.6 is missing: 6000 ms, so the answer is 6.
    const double waitMs = (1 - bucket.tokens) * static_cast<double>(refillMs_);
    return std::max(1, static_cast<int>(std::ceil(waitMs / 1000.0)));
}

// Call with lock_ held. A bucket idle for burst_ refills is full, just as a new one would be, so
// erasing it changes no answer.
void RateLimiter::Forget(std::int64_t nowMs) {
    const std::int64_t fullAfterMs = refillMs_ * burst_;
    if (nowMs - lastSweepMs_ < fullAfterMs) return;
    lastSweepMs_ = nowMs;
    std::erase_if(buckets_, [&](const auto& entry) { return nowMs - entry.second.atMs >= fullAfterMs; });
}

}  // namespace Server
