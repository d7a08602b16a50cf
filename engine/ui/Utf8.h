#pragma once

#include <string>
#include <string_view>

namespace Engine {

// UTF-8 to code points and back; malformed bytes decode as U+FFFD instead of stopping.
class Utf8 {
public:
    [[nodiscard]] static std::u32string Decode(std::string_view text);
    [[nodiscard]] static std::string Encode(std::u32string_view codepoints);
};

}  // namespace Engine
