#pragma once

#include <string>

#include "engine/input/Key.h"

namespace Halvex::Spiralrun {

// A key as the player reads it in the current language: word keys ("Space", "Enter", "Home") come
// from the term tables as "Keys/<name>", the others are their symbol or letter.
class KeyLabel {
public:
    KeyLabel() = delete;

    [[nodiscard]] static std::string Of(Engine::Key key);
};

}  // namespace Halvex::Spiralrun
