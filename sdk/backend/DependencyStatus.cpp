/*
 * Translates statuses to names and back through one table, so the two directions cannot disagree.
 * Both functions scan it from the top, and a new enumerator needs its own row here.
 */
#include "sdk/backend/DependencyStatus.h"

#include <array>
#include <utility>

namespace Platform {

namespace {
constexpr std::array names{
    std::pair{DependencyStatus::Available, std::string_view("Available")},
    std::pair{DependencyStatus::UnavailableDisabled, std::string_view("UnavailableDisabled")},
    std::pair{DependencyStatus::UnavailableInvalid, std::string_view("UnavailableInvalid")},
    std::pair{DependencyStatus::UnavailableMissing, std::string_view("UnavailableMissing")},
    std::pair{DependencyStatus::UnavailablePermission, std::string_view("UnavailablePermission")},
    std::pair{DependencyStatus::UnavailableUpdateRequired, std::string_view("UnavailableUpdateRequired")},
    std::pair{DependencyStatus::UnavailableUpdating, std::string_view("UnavailableUpdating")},
    std::pair{DependencyStatus::UnavailableOther, std::string_view("UnavailableOther")},
};
}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    for (const auto& [value, name] : names) {
        if (value == status) return name;
    }
    // Reached only by a value without a row, which then reads as the general failure.
    return "UnavailableOther";
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    for (const auto& [value, text] : names) {
        if (text == name) return value;
    }
    // The match is exact, including case: "available" gives null, leaving the caller to choose a
    // fallback.
    return std::nullopt;
}

}  // namespace Platform
