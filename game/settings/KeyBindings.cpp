/*
 * Stores the player's desktop keys for each action as text in the preferences and turns them into
 * input. KeysOf is the one reading point: it parses the stored text, checks it against earlier
 * actions and falls back to the defaults, so nothing is cached and a lookup reflects the store.
 * Bind and ResetToDefaults change the store and then call Apply, which hands the steering keys to
 * the input axis; the pause keys are looked up at each check instead.
 */
#include "game/settings/KeyBindings.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/system/InputGates.h"
#include "engine/system/Prefs.h"
#include "game/settings/StorageKeys.h"

namespace Halvex::Spiralrun {

using Engine::Key;

namespace {
// Names are joined with single blanks and Parse splits at whitespace, so the two match only while
// key names contain no blank.
std::string Text(const std::vector<Key>& keys) {
    std::string text;
    for (Key key : keys) {
        if (!text.empty()) text += ' ';
        text += Engine::KeyNames::Name(key);
    }
    return text;
}

bool Contains(const std::vector<Key>& keys, Key key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Whether `keys` shares a key with the stored or default keys of an action listed before `action`.
bool ClashesWithEarlier(BindingAction action, const std::vector<Key>& keys) {
    // Only actions listed before this one are looked at, so of two that store the same key the
    // earlier keeps it. KeysOf calls back into this check; the recursion ends because each step
    // moves to an earlier action.
    for (BindingAction earlier : KeyBindings::actions) {
        if (earlier == action) return false;
        const std::vector<Key> taken = KeyBindings::KeysOf(earlier);
        if (std::any_of(keys.begin(), keys.end(), [&](Key key) { return Contains(taken, key); })) return true;
    }
    return false;
}
}  // namespace

std::vector<Key> KeyBindings::DefaultKeys(BindingAction action) {
    switch (action) {
        case BindingAction::SteerLeft:
            return {Key::LeftArrow, Key::A};
        case BindingAction::SteerRight:
            return {Key::RightArrow, Key::D};
        case BindingAction::Pause:
            return {Key::Escape};
    }
    // Reached only by a value outside the three enumerators.
    throw std::invalid_argument("key bindings: no such action");
}

std::vector<Key> KeyBindings::KeysOf(BindingAction action) {
    const char* storageKey = StorageKey(action);
    if (!Engine::Prefs::HasKey(storageKey)) return DefaultKeys(action);
    const std::string text = Engine::Prefs::GetString(storageKey);
    std::optional<std::vector<Key>> keys = Parse(text);
    if (keys && !ClashesWithEarlier(action, *keys)) return *keys;
    Engine::Log::Warning("settings: the stored keys \"" + Engine::InputGates::PrintableForLog(text) +
                         "\" of \"" + storageKey +
                         "\" are not one or two distinct key names of their own; the default keys are used");
    // With the rejected text gone, the next lookup returns the defaults at the HasKey test and the
    // warning is not repeated.
    Engine::Prefs::DeleteKey(storageKey);
    return DefaultKeys(action);
}

bool KeyBindings::IsWindowKey(Key key) {
    return std::find(windowKeys.begin(), windowKeys.end(), key) != windowKeys.end();
}

std::optional<BindingAction> KeyBindings::ActionOf(Key key) {
    for (BindingAction action : actions) {
        if (Contains(KeysOf(action), key)) return action;
    }
    return std::nullopt;
}

std::optional<BindingAction> KeyBindings::Bind(BindingAction action, Key key) {
    if (key == Key::None || key == Key::Count) throw std::invalid_argument("key bindings: no key to bind");
    if (IsWindowKey(key)) throw std::invalid_argument("key bindings: the window keeps that key for itself");
    // A key held by another action is refused: the holder is returned and nothing is stored. An
    // empty result means the key was bound, also when the action already had it.
    if (const auto holder = ActionOf(key); holder && *holder != action) return holder;
    // The new key replaces the whole list: binding A to SteerLeft while it has the default
    // LeftArrow and A leaves A alone.
    Store(action, {key});
    Apply();
    return std::nullopt;
}

void KeyBindings::ResetToDefaults() {
    for (BindingAction action : actions) Engine::Prefs::DeleteKey(StorageKey(action));
    Engine::Prefs::Save();
    Apply();
}

void KeyBindings::Apply() {
    const std::vector<Key> left = KeysOf(BindingAction::SteerLeft);
    const std::vector<Key> right = KeysOf(BindingAction::SteerRight);
    // An action with one key gets Key::None as its second. With A on the left and RightArrow and D
    // on the right, the axis gets A, RightArrow, None, D. The front() calls rely on KeysOf not
    // returning an empty list, which Parse and DefaultKeys ensure.
    const auto second = [](const std::vector<Key>& keys) { return keys.size() > 1 ? keys[1] : Key::None; };
    Engine::Input::SetAxisKeys(steeringAxis, {left.front(), right.front(), second(left), second(right)});
}

bool KeyBindings::PauseKeyDown() {
    const std::vector<Key> keys = KeysOf(BindingAction::Pause);
    return std::any_of(keys.begin(), keys.end(), [](Key key) { return Engine::Input::GetKeyDown(key); });
}

const char* KeyBindings::StorageKey(BindingAction action) {
    switch (action) {
        case BindingAction::SteerLeft:
            return StorageKeys::steerLeftKeysKey;
        case BindingAction::SteerRight:
            return StorageKeys::steerRightKeysKey;
        case BindingAction::Pause:
            return StorageKeys::pauseKeysKey;
    }
    throw std::invalid_argument("key bindings: no such action");
}

void KeyBindings::Store(BindingAction action, const std::vector<Key>& keys) {
    Engine::Prefs::SetString(StorageKey(action), Text(keys));
    Engine::Prefs::Save();
}

std::optional<std::vector<Key>> KeyBindings::Parse(const std::string& text) {
    std::istringstream words(text);
    std::vector<Key> keys;
    for (std::string word; words >> word;) {
        const std::optional<Key> key = Engine::KeyNames::Parse(word);
        // One unknown, repeated or window key rejects the whole text, so a stored list is not
        // applied in part.
        if (!key || Contains(keys, *key) || IsWindowKey(*key)) return std::nullopt;
        keys.push_back(*key);
    }
    // Text without words ends here with an empty list and is refused too, which keeps a present
    // but blank entry from leaving an action without keys.
    if (keys.empty() || keys.size() > maxKeysPerAction) return std::nullopt;
    return keys;
}

}  // namespace Halvex::Spiralrun
