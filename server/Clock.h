#pragma once

#include <cstdint>

namespace Server {

// The server's time, in milliseconds since 1970 (UTC). Injected, so tests step it and timestamps, day
// windows and rate limits never follow the machine's clock there.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual std::int64_t NowMs() const = 0;
};

}  // namespace Server
