#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/Clock.h"

namespace Server {

// Token buckets by key (a player's key, an address): `burst` requests at once, then one every
// `refillMs`. Thread-safe. Buckets that have filled up again are forgotten, so a flood of new keys
// costs memory only while it lasts.
class RateLimiter {
public:
    RateLimiter(const Clock& clock, int burst, std::int64_t refillMs);

    // 0 when the request may go on (and it is counted), else the seconds until it may, at least 1.
    [[nodiscard]] int Take(const std::string& key);

private:
    struct Bucket {
        double tokens;
        std::int64_t atMs;
    };
    void Forget(std::int64_t nowMs);

    const Clock& clock_;
    int burst_;
    std::int64_t refillMs_;
    std::mutex lock_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::int64_t lastSweepMs_ = 0;
};

}  // namespace Server
