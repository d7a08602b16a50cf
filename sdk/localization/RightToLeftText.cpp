/*
 * Reorders UTF-8 text for display by decoding it to code points, wrapping it, reversing each
 * resulting line and encoding the whole again. Fix owns both splitting loops and calls Wrap before
 * FixLine, because words can be wrapped correctly only while they are in reading order: reversed
 * first, the end of a sentence would land on the top line. Nothing is kept between calls, and
 * lengths count code points, not bytes.
 */
#include "sdk/localization/RightToLeftText.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Utf8.h"

namespace Platform {

namespace {

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Separators that belong to a number when digits stand on both sides.
bool IsNumberJoiner(char32_t c) {
    return c == U'.' || c == U',';
}

// Reversal alone would turn "(ab)" into ")ba("; swapping each bracket as well gives "(ba)".
char32_t Mirrored(char32_t c) {
    switch (c) {
        case U'(':
            return U')';
        case U')':
            return U'(';
        case U'[':
            return U']';
        case U']':
            return U'[';
        case U'{':
            return U'}';
        case U'}':
            return U'{';
        case U'<':
            return U'>';
        case U'>':
            return U'<';
        default:
            return c;
    }
}

}  // namespace

std::string RightToLeftText::Fix(std::string_view text, int maxLineLength, bool keepNumbers) {
    const std::u32string codepoints = Engine::Utf8::Decode(text);
    std::u32string out;
    std::size_t lineStart = 0;
    // The <= allows one more pass for the empty piece after a trailing newline, or for empty text;
    // substr accepts a start equal to the size, and the + 1 below then ends the loop.
    while (lineStart <= codepoints.size()) {
        const std::size_t lineEnd = std::min(codepoints.find(U'\n', lineStart), codepoints.size());
        const std::u32string line = codepoints.substr(lineStart, lineEnd - lineStart);
        std::u32string wrapped;
        if (maxLineLength > 0) {
            Wrap(line, static_cast<std::size_t>(maxLineLength), wrapped);
        } else {
            wrapped = line;
        }
        std::size_t start = 0;
        while (start <= wrapped.size()) {
            const std::size_t end = std::min(wrapped.find(U'\n', start), wrapped.size());
            out += FixLine(wrapped.substr(start, end - start), keepNumbers);
            if (end < wrapped.size()) out += U'\n';
            start = end + 1;
        }
        if (lineEnd < codepoints.size()) out += U'\n';
        lineStart = lineEnd + 1;
    }
    return Engine::Utf8::Encode(out);
}

std::u32string RightToLeftText::FixLine(const std::u32string& line, bool keepNumbers) {
    // Runs that keep their order (numbers) or single characters, then laid out in reverse.
    std::vector<std::u32string> runs;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t end = i + 1;
        if (keepNumbers && IsDigit(line[i])) {
            // A joiner is taken only when a digit follows it. "ab 3.5" becomes "3.5 ba", while in
            // "3." the full stop is a run of its own and the result is ".3".
            while (end < line.size() &&
                   (IsDigit(line[end]) ||
                    (IsNumberJoiner(line[end]) && end + 1 < line.size() && IsDigit(line[end + 1])))) {
                ++end;
            }
            runs.push_back(line.substr(i, end - i));
        } else {
            runs.push_back(std::u32string(1, Mirrored(line[i])));
        }
        i = end;
    }
    std::u32string out;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) out += *run;
    return out;
}

void RightToLeftText::Wrap(const std::u32string& line, std::size_t maxLength, std::u32string& out) {
    std::size_t current = 0;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find(U' ', start);
        if (end == std::u32string::npos) end = line.size();
        const std::size_t wordLength = end - start;
        // The 1 is the space before the word. With maxLength 7, "aaa bbb" fits exactly (3 + 1 +
        // 3), then "ccc" would make 11 and starts a new line. A word is never split, and current >
        // 0 keeps an overlong one from leaving an empty line above it.
        if (current > 0 && current + 1 + wordLength > maxLength) {
            out += U'\n';
            current = 0;
        } else if (current > 0) {
            out += U' ';
            ++current;
        }
        out += line.substr(start, wordLength);
        current += wordLength;
        start = end + 1;
    }
}

}  // namespace Platform
