#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// The one gate each kind of untrusted text passes before it is used.
class InputGates {
public:
    static constexpr std::size_t maxUrlLength = 2048;
    static constexpr std::size_t maxFileNameLength = 255;

    // A parsed absolute http or https URL with a host; everything else (file:, javascript:, intent:,
    // data:, relative, control characters, user info, characters outside RFC 3986) is refused.
    [[nodiscard]] static bool IsOpenableUrl(std::string_view url);
    // Letters, digits, '_', '-' and '.', not empty, at most 255 characters, no separators, no "..".
    [[nodiscard]] static bool IsSafeFileName(std::string_view name);
    // The text as it may appear in a log line: control and non-ASCII bytes escaped as \xNN, cut to
    // `maxLength` characters with "..." after.
    [[nodiscard]] static std::string PrintableForLog(std::string_view text, std::size_t maxLength = 160);
    // A URL as it may appear in a log line: printable, with any user name and password replaced by "***".
    [[nodiscard]] static std::string UrlForLog(std::string_view url);
};

}  // namespace Engine
