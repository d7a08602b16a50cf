/*
 * Turns a key into display text by checking it against a fixed list: listed keys are translated,
 * the others take the engine's own label.
 */
#include "game/ui/KeyLabel.h"

#include <algorithm>
#include <array>

#include "engine/input/KeyNames.h"
#include "sdk/localization/Localization.h"

namespace Halvex::Spiralrun {

namespace {
using Engine::Key;

// The keys whose names differ between keyboards of different languages.
constexpr std::array wordKeys{Key::Space,        Key::Return,    Key::Escape,     Key::Delete,
                              Key::Insert,       Key::Home,      Key::End,        Key::PageUp,
                              Key::PageDown,     Key::LeftShift, Key::RightShift, Key::LeftControl,
                              Key::RightControl, Key::LeftAlt,   Key::RightAlt,   Key::KeypadEnter};
}  // namespace

std::string KeyLabel::Of(Key key) {
    if (std::find(wordKeys.begin(), wordKeys.end(), key) == wordKeys.end())
        return Engine::KeyNames::Label(key);
    // The term is built from the engine's name for the key, so a key added to wordKeys also needs
    // its "Keys/" term in the tables.
    return Platform::Localization::GetTranslation("Keys/" + std::string(Engine::KeyNames::Name(key)));
}

}  // namespace Halvex::Spiralrun
