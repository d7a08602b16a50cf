#pragma once

#include "server/Clock.h"

namespace Server {

// The machine's wall clock.
class SystemClock final : public Clock {
public:
    [[nodiscard]] std::int64_t NowMs() const override;
};

}  // namespace Server
