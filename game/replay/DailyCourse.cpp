/*
 * Produces the day's date as text and hashes it, so equal date strings give equal seeds.
 */
#include "game/replay/DailyCourse.h"

#include <array>
#include <cstdlib>
#include <regex>

#include "game/replay/StateHash.h"

namespace Halvex::Spiralrun {

std::string DailyCourse::UtcDate(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    std::array<char, 16> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%d", &utc);
    return text.data();
}

std::string DailyCourse::Today() {
    static const std::regex datePattern(R"(^[0-9]{4}-[0-9]{2}-[0-9]{2}$)");
    // A value of the wrong shape is ignored and the clock is used. Only the digits and dashes are
    // checked, not whether the date exists.
    if (const char* fixed = std::getenv("SPIRALRUN_TODAY");
        fixed != nullptr && std::regex_match(fixed, datePattern)) {
        return fixed;
    }
    return UtcDate(std::time(nullptr));
}

std::uint64_t DailyCourse::Seed(const std::string& date) {
    StateHash hash;
    hash.Add(std::string_view("spiralrun daily course "));
    hash.Add(std::string_view(date));
    return hash.Value();
}

}  // namespace Halvex::Spiralrun
