#pragma once

// Every key the game keeps in the preference store, whoever writes it. Obscured entries go through
// Tol::TolPlayerPrefs (filed under a hashed form of the key); plain ones use the key as it is.
//
// | key                       | form         | absent reads as | values                                   |
// flushed |
// |---------------------------|--------------|-----------------|------------------------------------------|---------|
// | highScoreKey              | obscured int | 0               | best distance as a whole number          |
// yes     | | controlsKey               | obscured int | 0 (touch)       | steering: 0 touch, 1 tilt | yes |
// | languageIndexKey          | obscured int | 0               | index of the interface language          |
// yes     | | languageKey               | plain string | ""              | code of the interface language |
// yes     | | localNotificationsKey + n | obscured int | 0               | reminder n: 1 scheduled, 0 not |
// yes     | | currentThemeKey           | plain int    | 1               | tube theme in use | yes     | |
// hasSwitchedThemeKey       | plain int    | absent          | 12 once switched; only presence counts   | yes
// | | christmasThemeEnabledKey  | plain int    | 1 (on)          | seasonal theme: 1 on, 0 off              |
// no      | | soundToggleKey            | plain int    | 1 (on)          | sound: 1 on, 0 off | yes     | |
// recordDistanceKey         | plain float  | 0               | best distance in tube units              | no
// | | highScoreAchievedCountKey | plain int    | 0               | game overs of runs that set a record     |
// no      | | reduceFlashingKey         | plain int    | 0 (off)         | 1: screen flashes become a short
// dim     | yes     | | cameraShakeKey            | plain int    | 1 (on)          | 0: the camera never
// shakes               | yes     | | musicVolumeKey            | plain int    | 100             | music
// volume in percent, 0..100          | yes     | | effectsVolumeKey          | plain int    | 100 | effects
// volume in percent, 0..100        | yes     | | steerLeftKeysKey          | plain string | "LeftArrow A"   |
// key names, space-separated (desktop)     | yes     | | steerRightKeysKey         | plain string |
// "RightArrow D"  | key names, space-separated (desktop)     | yes     | | pauseKeysKey              | plain
// string | "Escape"        | key names, space-separated (desktop)     | yes     |
class StorageKeys {
public:
    StorageKeys() = delete;

    static constexpr const char* highScoreKey = "KSDKsldaskKdlsadklas";
    static constexpr const char* localNotificationsKey = "LNKsadlwadkqwlkdll";
    static constexpr const char* controlsKey = "Dngdrqgckbffxtkoyplvdthq";
    static constexpr const char* languageIndexKey = "LKlsdakalsdksao";
    static constexpr const char* languageKey = "KlxkasdoaspasKKLLKKLdsk";
    static constexpr const char* currentThemeKey = "currentThemeKey";
    static constexpr const char* hasSwitchedThemeKey = "hasSwitchedTheme";
    static constexpr const char* christmasThemeEnabledKey = "is_christmas_theme_enabled";
    static constexpr const char* soundToggleKey = "SoundToggleKey";
    static constexpr const char* recordDistanceKey = "RecordDistance";
    static constexpr const char* highScoreAchievedCountKey = "Tol_HighScoreAchievedCount";
    static constexpr const char* reduceFlashingKey = "Settings.ReduceFlashing";
    static constexpr const char* cameraShakeKey = "Settings.CameraShake";
    static constexpr const char* musicVolumeKey = "Settings.MusicVolume";
    static constexpr const char* effectsVolumeKey = "Settings.EffectsVolume";
    static constexpr const char* steerLeftKeysKey = "Settings.Keys.SteerLeft";
    static constexpr const char* steerRightKeysKey = "Settings.Keys.SteerRight";
    static constexpr const char* pauseKeysKey = "Settings.Keys.Pause";
};
