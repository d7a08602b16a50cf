/*
 * Copies client text byte by byte into printable form for a log line.
 */
#include "server/LogSafe.h"

#include <fmt/format.h>

namespace Server {

std::string LogSafe(std::string_view text, std::size_t most) {
    std::string safe;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == most) return safe + "...";
        const auto c = static_cast<unsigned char>(text[i]);
        // A backslash is escaped too, so text typed as \x0a cannot pass for an escaped line break.
        if (c >= 0x20 && c < 0x7f && c != '\\')
            safe += static_cast<char>(c);
        else
            safe += fmt::format("\\x{:02x}", c);
    }
    return safe;
}

}  // namespace Server
