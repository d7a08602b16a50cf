/*
 * Reads and writes the player's flags and percentages through four private helpers, so a public
 * getter or setter only picks a key and, for flags, a default. Getters check the range on each
 * read and hand a bad value to ReplaceDamaged, which overwrites it; setters store a legal value
 * and save at once. Nothing is cached here, so each getter call goes to the preference store.
 */
#include "game/settings/PlayerSettings.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/system/Prefs.h"
#include "game/settings/StorageKeys.h"

namespace Halvex::Spiralrun {

namespace {
// Overwriting the entry is what keeps the warning from repeating: the next read finds a legal
// value. The replacement is set without a call to Save, unlike in the setters.
void ReplaceDamaged(const char* key, int stored, int replacement, const char* expected) {
    Engine::Log::Warning("settings: the stored value " + std::to_string(stored) + " of \"" + key +
                         "\" is not " + expected + "; it is reset to " + std::to_string(replacement));
    Engine::Prefs::SetInt(key, replacement);
}
}  // namespace

bool PlayerSettings::ReduceFlashing() {
    return ReadFlag(StorageKeys::reduceFlashingKey, false);
}

void PlayerSettings::ReduceFlashing(bool reduce) {
    WriteFlag(StorageKeys::reduceFlashingKey, reduce);
}

bool PlayerSettings::CameraShake() {
    return ReadFlag(StorageKeys::cameraShakeKey, true);
}

void PlayerSettings::CameraShake(bool shake) {
    WriteFlag(StorageKeys::cameraShakeKey, shake);
}

int PlayerSettings::MusicVolumePercent() {
    return ReadPercent(StorageKeys::musicVolumeKey);
}

void PlayerSettings::MusicVolumePercent(int percent) {
    WritePercent(StorageKeys::musicVolumeKey, percent);
}

int PlayerSettings::EffectsVolumePercent() {
    return ReadPercent(StorageKeys::effectsVolumeKey);
}

void PlayerSettings::EffectsVolumePercent(int percent) {
    WritePercent(StorageKeys::effectsVolumeKey, percent);
}

bool PlayerSettings::ReadFlag(const char* key, bool defaultValue) {
    const int stored = Engine::Prefs::GetInt(key, defaultValue ? 1 : 0);
    if (stored == 0 || stored == 1) return stored == 1;
    ReplaceDamaged(key, stored, defaultValue ? 1 : 0, "0 or 1");
    return defaultValue;
}

void PlayerSettings::WriteFlag(const char* key, bool value) {
    Engine::Prefs::SetInt(key, value ? 1 : 0);
    Engine::Prefs::Save();
}

int PlayerSettings::ReadPercent(const char* key) {
    const int stored = Engine::Prefs::GetInt(key, maxVolumePercent);
    if (stored >= 0 && stored <= maxVolumePercent) return stored;
    ReplaceDamaged(key, stored, maxVolumePercent, "a percentage from 0 to 100");
    return maxVolumePercent;
}

void PlayerSettings::WritePercent(const char* key, int percent) {
    // Clamping here keeps ReadPercent from taking the value as damaged later: 130 is stored as
    // 100, -5 as 0.
    Engine::Prefs::SetInt(key, std::clamp(percent, 0, maxVolumePercent));
    Engine::Prefs::Save();
}

}  // namespace Halvex::Spiralrun
