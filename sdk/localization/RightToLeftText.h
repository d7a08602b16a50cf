#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Turns right-to-left text from reading order into display order for a renderer that lays every
// line out left to right: each line's characters are reversed and paired brackets mirrored.
class RightToLeftText {
public:
    // `maxLineLength` > 0 wraps lines at spaces to at most that many characters first (a longer word
    // stands alone); `keepNumbers` leaves digit runs such as "3.5" or "1,200" in reading order.
    [[nodiscard]] static std::string Fix(std::string_view text, int maxLineLength, bool keepNumbers);

private:
    [[nodiscard]] static std::u32string FixLine(const std::u32string& line, bool keepNumbers);
    static void Wrap(const std::u32string& line, std::size_t maxLength, std::u32string& out);
};

}  // namespace Platform
