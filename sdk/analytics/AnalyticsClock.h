#pragma once

#include <chrono>
#include <cstdint>

namespace Platform {

// The wall-clock stamp of analytics records.
class AnalyticsClock {
public:
    [[nodiscard]] static std::int64_t NowMilliseconds() {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
};

}  // namespace Platform
