#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Key.h"
#include "game/settings/BindingAction.h"

namespace Halvex::Spiralrun {

// The desktop keys for steering and pausing, kept in the preference store as key names. Up to two
// keys per action; the defaults are the arrows with A and D, and Escape for pause. No key serves
// two actions, and the window's own keys serve none.
class KeyBindings {
public:
    KeyBindings() = delete;

    static constexpr std::array<BindingAction, 3> actions{BindingAction::SteerLeft, BindingAction::SteerRight,
                                                          BindingAction::Pause};
    static constexpr std::size_t maxKeysPerAction = 2;
    // The input axis the steering keys drive.
    static constexpr const char* steeringAxis = "Horizontal";
    // Keys the desktop window answers on every screen: F11 switches full screen, F12 takes a
    // screenshot. Bound to an action, every turn would do that too.
    static constexpr std::array<Engine::Key, 2> windowKeys{Engine::Key::F11, Engine::Key::F12};

    [[nodiscard]] static bool IsWindowKey(Engine::Key key);

    [[nodiscard]] static std::vector<Engine::Key> DefaultKeys(BindingAction action);
    // The stored keys, or the defaults when none are stored. A damaged entry (an unknown key name,
    // too many keys, a key of another action or of the window) is logged with its key and text and
    // reset.
    [[nodiscard]] static std::vector<Engine::Key> KeysOf(BindingAction action);
    // The action `key` is bound to, if any.
    [[nodiscard]] static std::optional<BindingAction> ActionOf(Engine::Key key);

    // Makes `key` the only key of `action`, stores, saves and applies it. Refused when another action
    // holds the key: nothing changes and that action is returned. A window key is never bound (it
    // throws, as no key does).
    [[nodiscard]] static std::optional<BindingAction> Bind(BindingAction action, Engine::Key key);
    // Every action back to its default keys.
    static void ResetToDefaults();
    // Gives the stored steering keys to the steering axis.
    static void Apply();
    // One of the pause keys went down this frame.
    [[nodiscard]] static bool PauseKeyDown();

private:
    [[nodiscard]] static const char* StorageKey(BindingAction action);
    static void Store(BindingAction action, const std::vector<Engine::Key>& keys);
    [[nodiscard]] static std::optional<std::vector<Engine::Key>> Parse(const std::string& text);
};

}  // namespace Halvex::Spiralrun
