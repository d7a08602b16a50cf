#pragma once

#include <string>
#include <string_view>

namespace Server {

// What a client sent, fit for a log line: printable ASCII kept, anything else (line breaks, escape
// sequences, other bytes) written as \xNN, cut after `most` characters with "..." so a line stays a line.
[[nodiscard]] std::string LogSafe(std::string_view text, std::size_t most = 80);

}  // namespace Server
