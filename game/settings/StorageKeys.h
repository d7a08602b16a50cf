#pragma once

// Every key the game keeps in the preference store, whoever writes it. Obscured entries go through
// Tol::TolPlayerPrefs (filed under a hashed form of the key), which saves the store at every write;
// plain ones use the key as it is. "Saved" says whether the writer saves the store at once; the
// others go with the next save (the game over's, or the one at quit and pause). Only the constants
// below are the game's: the last three rows belong to the localization and to the window.
// clang-format off
//
// | key                           | form         | absent reads as  | values                                 | written by                      | saved |
// |-------------------------------|--------------|------------------|----------------------------------------|---------------------------------|-------|
// | highScoreKey                  | obscured int | 0                | best distance as a whole number        | TolController                   | yes   |
// | controlsKey                   | obscured int | 0 (touch)        | steering: 0 touch, 1 tilt              | PlayerSettings                  | yes   |
// | languageIndexKey              | obscured int | 0                | index of the interface language        | TolController (no caller)       | yes   |
// | languageKey                   | plain string | ""               | code of the interface language         | TolController (no caller)       | yes   |
// | localNotificationsKey + n     | obscured int | 0                | reminder n: 1 scheduled, 0 not         | TolController                   | yes   |
// | currentThemeKey               | plain int    | 1                | tube theme in use                      | PlayerSettings                  | yes   |
// | hasSwitchedThemeKey           | plain int    | absent           | 12 once switched; only presence counts | ThemeButton                     | yes   |
// | christmasThemeEnabledKey      | plain int    | 1 (on)           | seasonal theme: 1 on, 0 off            | ChristmasButton                 | no    |
// | soundToggleKey                | plain int    | 1 (on)           | sound: 1 on, 0 off                     | PlayerSettings                  | yes   |
// | recordDistanceKey             | plain float  | 0                | best distance in tube units            | RunRecord                       | no    |
// | highScoreAchievedCountKey     | plain int    | 0                | game overs of runs that set a record   | GameManager                     | no    |
// | reduceFlashingKey             | plain int    | 0 (off)          | 1: screen flashes become a short dim   | PlayerSettings                  | yes   |
// | cameraShakeKey                | plain int    | 1 (on)           | 0: the camera never shakes             | PlayerSettings                  | yes   |
// | musicVolumeKey                | plain int    | 100              | music volume in percent, 0..100        | PlayerSettings                  | yes   |
// | effectsVolumeKey              | plain int    | 100              | effects volume in percent, 0..100      | PlayerSettings                  | yes   |
// | steerLeftKeysKey              | plain string | "LeftArrow A"    | key names, space-separated (desktop)   | KeyBindings, by PlayerSettings  | yes   |
// | steerRightKeysKey             | plain string | "RightArrow D"   | key names, space-separated (desktop)   | KeyBindings, by PlayerSettings  | yes   |
// | pauseKeysKey                  | plain string | "Escape"         | key names, space-separated (desktop)   | KeyBindings, by PlayerSettings  | yes   |
// | "Localization.LanguageCode"   | plain string | the default      | code of the interface language         | Localization, by PlayerSettings | yes   |
// | "windowWidth", "windowHeight" | plain int    | the default size | the desktop window's last size         | App::WindowMemory               | no    |
// | "windowFullscreen"            | plain int    | 0                | 1: the window was left fullscreen      | App::WindowMemory               | no    |
//
// clang-format on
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
