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
    // The UTC date now; SPIRALRUN_TODAY (YYYY-MM-DD) stands in for it when set to a real date, and
    // anything else there is one warning.
    [[nodiscard]] static std::string Today();
    // Whether `text` is YYYY-MM-DD naming a day of the calendar (no 2027-02-30).
    [[nodiscard]] static bool IsDate(const std::string& text);
    [[nodiscard]] static std::uint64_t Seed(const std::string& date);
};

}  // namespace Halvex::Spiralrun
