#pragma once

namespace Halvex::Spiralrun {

// The player's comfort and sound settings in the preference store. Each setter stores and saves at
// once. A stored value out of its range (a damaged store) is logged once, with its key, and
// replaced by the default.
class PlayerSettings {
public:
    PlayerSettings() = delete;

    static constexpr int maxVolumePercent = 100;
    static constexpr int volumeStepPercent = 10;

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

private:
    [[nodiscard]] static bool ReadFlag(const char* key, bool defaultValue);
    static void WriteFlag(const char* key, bool value);
    [[nodiscard]] static int ReadPercent(const char* key);
    static void WritePercent(const char* key, int percent);
};

}  // namespace Halvex::Spiralrun
