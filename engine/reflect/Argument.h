#pragma once

#include <string>
#include <variant>

namespace Engine {

enum class ArgumentKind { None, Bool, Int, Float, String };

// The optional argument of an action-list entry or an invoked method.
using Argument = std::variant<std::monostate, bool, int, float, std::string>;

}  // namespace Engine
