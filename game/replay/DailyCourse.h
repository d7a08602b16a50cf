#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace Halvex::Spiralrun {

// Today's course: its seed comes from the UTC date alone, so every machine and build that day lays
// out the same tube.
class DailyCourse {
public:
    // YYYY-MM-DD of `when` in UTC.
    [[nodiscard]] static std::string UtcDate(std::time_t when);
    // The UTC date now; SPIRALRUN_TODAY (YYYY-MM-DD) stands in for it when set.
    [[nodiscard]] static std::string Today();
    [[nodiscard]] static std::uint64_t Seed(const std::string& date);
};

}  // namespace Halvex::Spiralrun
