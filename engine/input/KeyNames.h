#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Key.h"

namespace Engine {

// Names of keys: a stable name for storing a key ("LeftArrow", the enumerator's own name) and a
// short label for showing it to the player ("←", "Esc").
class KeyNames {
public:
    KeyNames() = delete;

    // Empty for Key::None and Key::Count.
    [[nodiscard]] static std::string_view Name(Key key);
    // The key stored under `name`; none for a name no key carries.
    [[nodiscard]] static std::optional<Key> Parse(std::string_view name);
    [[nodiscard]] static std::string Label(Key key);
};

}  // namespace Engine
