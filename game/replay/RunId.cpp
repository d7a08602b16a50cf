/*
 * Makes run ids and converts them to and from text; Text and Parse undo each other, byte by byte
 * with the high digit first.
 */
#include "game/replay/RunId.h"

#include <algorithm>
#include <random>

namespace Halvex::Spiralrun {

namespace {

constexpr const char* hexDigits = "0123456789abcdef";

// Gives -1 for anything else, capitals included, so each id has one spelling.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// std::random_device reads the system's source (getrandom, or the browser's crypto), never a
// seeded generator: ids of two games started at the same moment must differ.
RunId RunId::Random() {
    std::random_device source;
    Bytes bytes{};
    for (std::size_t i = 0; i < byteCount; i += 4) {
        // Four draws of 32 bits fill the 16 bytes.
        const std::uint32_t word = source();
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    return RunId(bytes);
}

std::optional<RunId> RunId::Parse(std::string_view text) {
    // With the length settled first, the indexing below stays inside the text.
    if (text.size() != 2 * byteCount) return std::nullopt;
    Bytes bytes{};
    for (std::size_t i = 0; i < byteCount; ++i) {
        const int high = HexValue(text[2 * i]);
        const int low = HexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // The digits "3f" give 3 * 16 + 15 = 63.
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return RunId(bytes);
}

bool RunId::IsNone() const {
    // Parse accepts 32 zeros, so an id read from text can be none too.
    return std::all_of(bytes_.begin(), bytes_.end(), [](std::uint8_t b) { return b == 0; });
}

std::string RunId::Text() const {
    std::string text;
    text.reserve(2 * byteCount);
    for (const std::uint8_t b : bytes_) {
        text += hexDigits[b >> 4];
        text += hexDigits[b & 0xf];
    }
    return text;
}

}  // namespace Halvex::Spiralrun
