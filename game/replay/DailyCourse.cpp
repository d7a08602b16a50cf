/*
 * Turns a calendar day into a course seed. Today picks the day as YYYY-MM-DD text, from
 * SPIRALRUN_TODAY or the UTC clock, and Seed hashes that text, so equal dates give equal seeds.
 */
#include "game/replay/DailyCourse.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <regex>

#include "engine/core/Log.h"
#include "engine/system/InputGates.h"
#include "game/replay/StateHash.h"

namespace Halvex::Spiralrun {

std::string DailyCourse::UtcDate(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    std::array<char, 16> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%d", &utc);
    return text.data();
}

bool DailyCourse::IsDate(const std::string& text) {
    static const std::regex datePattern(R"(^([0-9]{4})-([0-9]{2})-([0-9]{2})$)");
    std::smatch parts;
    // The pattern checks only the shape, which also keeps stoi from throwing; ok() checks the
    // calendar. 2023-02-29 matches the pattern but is refused, while 2024-02-29 passes.
    if (!std::regex_match(text, parts, datePattern)) return false;
    const std::chrono::year_month_day date{std::chrono::year{std::stoi(parts[1])},
                                           std::chrono::month{static_cast<unsigned>(std::stoi(parts[2]))},
                                           std::chrono::day{static_cast<unsigned>(std::stoi(parts[3]))}};
    return date.ok();
}

std::string DailyCourse::Today() {
    const char* fixed = std::getenv("SPIRALRUN_TODAY");
    // Only an unset variable skips the check: an empty one fails IsDate and leads to the warning.
    if (fixed == nullptr) return UtcDate(std::time(nullptr));
    if (IsDate(fixed)) return fixed;
    // Said once a launch, however often the daily course is ridden.
    static bool reported = false;
    if (!reported) {
        reported = true;
        Engine::Log::Warning("daily course: SPIRALRUN_TODAY=\"" +
                             Engine::InputGates::PrintableForLog(fixed, 40) +
                             "\" is not a date of the form YYYY-MM-DD; riding today's course");
    }
    return UtcDate(std::time(nullptr));
}

std::uint64_t DailyCourse::Seed(const std::string& date) {
    StateHash hash;
    // The prefix sets these seeds apart from a plain hash of the date. Changing it, or the date
    // format, changes every daily course.
    hash.Add(std::string_view("spiralrun daily course "));
    hash.Add(std::string_view(date));
    return hash.Value();
}

}  // namespace Halvex::Spiralrun
