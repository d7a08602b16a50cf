#pragma once

#include <string>

#include "game/settings/StorageKeys.h"

namespace Tol {

// The game's persistent settings behind named operations, with the leaderboard and the share link
// that go with them. Integers go through the obscured store, the rest plainly into the preference
// store; every call reads or writes the store at once.
class TolController {
public:
    TolController() = delete;

    static constexpr const char* highScoreKey = StorageKeys::highScoreKey;
    static constexpr const char* localNotificationsKey = StorageKeys::localNotificationsKey;
    static constexpr const char* controlsKey = StorageKeys::controlsKey;
    static constexpr const char* languageIndexKey = StorageKeys::languageIndexKey;
    static constexpr const char* languageKey = StorageKeys::languageKey;
    static constexpr const char* currentThemeKey = StorageKeys::currentThemeKey;
    // The leaderboard of best distances (a deployment setting).
    [[nodiscard]] static const std::string& gameCenterMaxDistanceScoreId();

    [[nodiscard]] static int GetLanguageIndex();
    [[nodiscard]] static std::string GetLanguageKey();
    static void SetLanguageIndex(int index, const std::string& key);
    [[nodiscard]] static bool AreTouchControls();
    static void ToggleControls();
    [[nodiscard]] static int GetHighestScore();
    static void SetHighestScore(int score);
    // Called at every death with the run's whole distance: keeps the best, and on iOS submits the
    // score to the leaderboard every time.
    static void UpdateLevelScore(int score);
    static void NotificationScheduled(int notId);
    static void NotificationUnScheduled(int notId);
    [[nodiscard]] static bool IsNotificationScheduled(int notId);
    [[nodiscard]] static std::string GetShareURL();
    static void ShowLeaderboards();
    [[nodiscard]] static int GetCurrentTheme();
    static void SetCurrentTheme(int theme);
    [[nodiscard]] static float GetiOSVersion() { return -1; }

private:
    [[nodiscard]] static std::string NotificationKey(int notId);
    [[nodiscard]] static bool IsIos();
};

}  // namespace Tol
