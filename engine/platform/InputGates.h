#pragma once

#include <string_view>

namespace Engine {

// The one gate each kind of untrusted text passes before it is used.
class InputGates {
public:
    // A parsed absolute http or https URL with a host; everything else (file:, javascript:, intent:,
    // data:, relative, control characters) is refused.
    [[nodiscard]] static bool IsOpenableUrl(std::string_view url);
    // Letters, digits, '_', '-' and '.', not empty, no separators, not "." or "..".
    [[nodiscard]] static bool IsSafeFileName(std::string_view name);
};

}  // namespace Engine
