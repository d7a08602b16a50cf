#pragma once

#include <optional>
#include <string_view>

namespace Platform {

// The outcome of the back-end client's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

[[nodiscard]] std::string_view DependencyStatusName(DependencyStatus status);
[[nodiscard]] std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

}  // namespace Platform
