#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/input/Key.h"
#include "game/settings/BindingAction.h"
#include "game/settings/Setting.h"

namespace Halvex::Spiralrun {

// The one door to the player's settings: each setter stores the value (saving the store at once)
// and then announces the change, so whoever applies a setting hears it from here and nobody
// writes the store beside it. A stored value out of its range (a damaged store) is logged once,
// with its key, and replaced by the default.
class PlayerSettings {
public:
    PlayerSettings() = delete;

    static constexpr int maxVolumePercent = 100;
    static constexpr int volumeStepPercent = 10;
    static constexpr int defaultTheme = 1;

    // Raised after every change, with what changed.
    static Engine::Event<Setting> OnChanged;
    // The theme button's switch of the tube's theme, with the new theme: raised by the button once
    // its picture shows the theme, for the tube's pieces, which know nothing of the menu.
    static Engine::Event<int> OnThemeUpdated;

    [[nodiscard]] static bool SoundOn();
    static void SoundOn(bool on);
    // Tilt steering instead of touch for the runs started from now on; kept obscured.
    [[nodiscard]] static bool TiltSteering();
    static void TiltSteering(bool tilt);
    // Screen flashes become a short dim.
    [[nodiscard]] static bool ReduceFlashing();
    static void ReduceFlashing(bool reduce);
    [[nodiscard]] static bool CameraShake();
    static void CameraShake(bool shake);
    // Percent, 0..100; a value outside is clamped before storing.
    [[nodiscard]] static int MusicVolumePercent();
    static void MusicVolumePercent(int percent);
    [[nodiscard]] static int EffectsVolumePercent();
    static void EffectsVolumePercent(int percent);
    // The tube's theme number.
    [[nodiscard]] static int Theme();
    static void Theme(int theme);
    // The interface language's code; the localization keeps it.
    [[nodiscard]] static std::string Language();
    static void Language(const std::string& code);
    // Makes `key` the only key of `action` (see KeyBindings::Bind): refused, changing nothing, when
    // another action holds it, and that action is returned.
    [[nodiscard]] static std::optional<BindingAction> BindKey(BindingAction action, Engine::Key key);
    static void ResetKeys();

private:
    [[nodiscard]] static bool ReadFlag(const char* key, bool defaultValue);
    static void WriteFlag(const char* key, bool value);
    [[nodiscard]] static int ReadPercent(const char* key);
    static void WritePercent(const char* key, int percent);
    static void Announce(Setting setting);
};

}  // namespace Halvex::Spiralrun
