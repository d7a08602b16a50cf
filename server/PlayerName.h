#pragma once

#include <string>
#include <string_view>

namespace Server {

// A player's display name: 1 to 16 characters, ASCII letters, digits, spaces, '_', '-' and '.',
// neither starting nor ending with a space. Anything else is refused, never cleaned up.
class PlayerName {
public:
    static constexpr std::size_t maxLength = 16;
    // Empty when `name` is fine, else what is wrong with it.
    [[nodiscard]] static std::string Problem(std::string_view name);
};

}  // namespace Server
