/*
 * Reads and writes the player's settings through three routes: plain entries in the preference
 * store, one disguised entry through TolPlayerPrefs, and the localization and KeyBindings, which
 * keep their own values. Getters ask the store on each call, since nothing is cached here. Setters
 * finish the write before raising OnChanged, so a subscriber that reads the setting back gets the
 * new value. Flags and percentages share helpers that check the range on reading and put the
 * default in place of a bad value.
 */
#include "game/settings/PlayerSettings.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/system/Prefs.h"
#include "game/settings/KeyBindings.h"
#include "game/settings/StorageKeys.h"
#include "game/settings/TolPlayerPrefs.h"
#include "sdk/localization/Localization.h"

namespace Halvex::Spiralrun {

namespace {
// Overwriting the bad value is what keeps the warning from repeating: the next read finds a value
// in range. The replacement is set without a save, so it reaches the file with whichever save
// comes next.
void ReplaceDamaged(const char* key, int stored, int replacement, const char* expected) {
    Engine::Log::Warning("settings: the stored value " + std::to_string(stored) + " of \"" + key +
                         "\" is not " + expected + "; it is reset to " + std::to_string(replacement));
    Engine::Prefs::SetInt(key, replacement);
}
}  // namespace

Engine::Event<Setting> PlayerSettings::OnChanged;
Engine::Event<int> PlayerSettings::OnThemeUpdated;

bool PlayerSettings::SoundOn() {
    // Unlike the flags read through ReadFlag, a stored value other than 1 simply counts as off,
    // with no warning and no replacement.
    return Engine::Prefs::GetInt(StorageKeys::soundToggleKey, 1) == 1;
}

void PlayerSettings::SoundOn(bool on) {
    Engine::Prefs::SetInt(StorageKeys::soundToggleKey, on ? 1 : 0);
    Engine::Prefs::Save();
    Announce(Setting::Sound);
}

bool PlayerSettings::TiltSteering() {
    return Tol::TolPlayerPrefs::GetInt(StorageKeys::controlsKey) != 0;
}

void PlayerSettings::TiltSteering(bool tilt) {
    // No Prefs::Save here, because TolPlayerPrefs::SetInt flushes the store itself.
    Tol::TolPlayerPrefs::SetInt(StorageKeys::controlsKey, tilt ? 1 : 0);
    Announce(Setting::TiltSteering);
}

bool PlayerSettings::ReduceFlashing() {
    return ReadFlag(StorageKeys::reduceFlashingKey, false);
}

void PlayerSettings::ReduceFlashing(bool reduce) {
    WriteFlag(StorageKeys::reduceFlashingKey, reduce);
    Announce(Setting::ReduceFlashing);
}

bool PlayerSettings::CameraShake() {
    return ReadFlag(StorageKeys::cameraShakeKey, true);
}

void PlayerSettings::CameraShake(bool shake) {
    WriteFlag(StorageKeys::cameraShakeKey, shake);
    Announce(Setting::CameraShake);
}

int PlayerSettings::MusicVolumePercent() {
    return ReadPercent(StorageKeys::musicVolumeKey);
}

void PlayerSettings::MusicVolumePercent(int percent) {
    WritePercent(StorageKeys::musicVolumeKey, percent);
    Announce(Setting::MusicVolume);
}

int PlayerSettings::EffectsVolumePercent() {
    return ReadPercent(StorageKeys::effectsVolumeKey);
}

void PlayerSettings::EffectsVolumePercent(int percent) {
    WritePercent(StorageKeys::effectsVolumeKey, percent);
    Announce(Setting::EffectsVolume);
}

int PlayerSettings::Theme() {
    return Engine::Prefs::GetInt(StorageKeys::currentThemeKey, defaultTheme);
}

void PlayerSettings::Theme(int theme) {
    Engine::Prefs::SetInt(StorageKeys::currentThemeKey, theme);
    Engine::Prefs::Save();
    Announce(Setting::Theme);
}

std::string PlayerSettings::Language() {
    return Platform::Localization::CurrentLanguageCode();
}

void PlayerSettings::Language(const std::string& code) {
    // Announced only when the localization answers true; otherwise subscribers hear nothing.
    if (Platform::Localization::CurrentLanguageCode(code)) Announce(Setting::Language);
}

std::optional<BindingAction> PlayerSettings::BindKey(BindingAction action, Engine::Key key) {
    const std::optional<BindingAction> holder = KeyBindings::Bind(action, key);
    // An empty holder means the key was bound; a refused key changed nothing, so there is nothing
    // to announce.
    if (!holder) Announce(Setting::KeyBindings);
    return holder;
}

void PlayerSettings::ResetKeys() {
    KeyBindings::ResetToDefaults();
    Announce(Setting::KeyBindings);
}

bool PlayerSettings::ReadFlag(const char* key, bool defaultValue) {
    const int stored = Engine::Prefs::GetInt(key, defaultValue ? 1 : 0);
    // A stored 2 with a default of true is logged, overwritten with 1 and read as true.
    if (stored == 0 || stored == 1) return stored == 1;
    ReplaceDamaged(key, stored, defaultValue ? 1 : 0, "0 or 1");
    return defaultValue;
}

void PlayerSettings::WriteFlag(const char* key, bool value) {
    Engine::Prefs::SetInt(key, value ? 1 : 0);
    Engine::Prefs::Save();
}

int PlayerSettings::ReadPercent(const char* key) {
    // A missing entry reads as full volume, the same value a damaged one is reset to.
    const int stored = Engine::Prefs::GetInt(key, maxVolumePercent);
    if (stored >= 0 && stored <= maxVolumePercent) return stored;
    ReplaceDamaged(key, stored, maxVolumePercent, "a percentage from 0 to 100");
    return maxVolumePercent;
}

void PlayerSettings::WritePercent(const char* key, int percent) {
    // Clamping keeps ReadPercent from finding a bad value written here: 130 is stored as 100 and
    // -5 as 0.
    Engine::Prefs::SetInt(key, std::clamp(percent, 0, maxVolumePercent));
    Engine::Prefs::Save();
}

void PlayerSettings::Announce(Setting setting) {
    if (OnChanged.HasSubscribers()) OnChanged.Invoke(setting);
}

}  // namespace Halvex::Spiralrun
