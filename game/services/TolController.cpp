/*
 * Forwards each setting to the store that owns it: theme, steering and best score to
 * PlayerSettings and RunRecord, language and notification flags to the preference stores. The
 * class keeps no copy of a value, so a read asks the store again. A run's score takes two paths in
 * UpdateLevelScore: first the local record, then the game services through the shared
 * TolGameCenter.
 */
#include "game/services/TolController.h"

#include "engine/system/Application.h"
#include "engine/system/Prefs.h"
#include "game/services/RemoteSettingsManager.h"
#include "game/services/TolGameCenter.h"
#include "game/settings/PlayerSettings.h"
#include "game/settings/RunRecord.h"
#include "game/settings/TolPlayerPrefs.h"
#include "sdk/DeploymentSettings.h"

namespace Tol {

using Engine::Prefs;

const std::string& TolController::gameCenterMaxDistanceScoreId() {
    return Platform::DeploymentSettings::Current().leaderboardId;
}

int TolController::GetLanguageIndex() {
    return TolPlayerPrefs::GetInt(languageIndexKey);
}

std::string TolController::GetLanguageKey() {
    return Prefs::GetString(languageKey, "");
}

// The index and the key are separate entries for one language, so they are written together; Save
// follows once both are set.
void TolController::SetLanguageIndex(int index, const std::string& key) {
    TolPlayerPrefs::SetInt(languageIndexKey, index);
    Prefs::SetString(languageKey, key);
    Prefs::Save();
}

// Touch steering has no flag of its own: it is the opposite of the stored tilt setting, which
// ToggleControls flips.
bool TolController::AreTouchControls() {
    return !Halvex::Spiralrun::PlayerSettings::TiltSteering();
}

void TolController::ToggleControls() {
    Halvex::Spiralrun::PlayerSettings::TiltSteering(!Halvex::Spiralrun::PlayerSettings::TiltSteering());
}

int TolController::GetHighestScore() {
    return Halvex::Spiralrun::RunRecord::BestScore();
}

void TolController::SetHighestScore(int score) {
    Halvex::Spiralrun::RunRecord::BestScore(score);
}

// The record is kept before the platform check, so Android, which returns early, still updates its
// best score.
void TolController::UpdateLevelScore(int score) {
    Halvex::Spiralrun::RunRecord::KeepScore(score);
    // iOS and the desktop's local leaderboard take every run; Android has no leaderboard.
    if (Engine::Application::platform() == Engine::RuntimePlatform::Android) return;
    // Without a shared centre the score is not submitted, but the record above is already kept.
    if (TolGameCenter* center = TolGameCenter::SharedCenter())
        center->SubmitScore(score, gameCenterMaxDistanceScoreId());
}

// Only notes the state under the id's key, 1 here and 0 when unscheduled; it schedules nothing
// itself.
void TolController::NotificationScheduled(int notId) {
    TolPlayerPrefs::SetInt(NotificationKey(notId), 1);
}

void TolController::NotificationUnScheduled(int notId) {
    TolPlayerPrefs::SetInt(NotificationKey(notId), 0);
}

bool TolController::IsNotificationScheduled(int notId) {
    return TolPlayerPrefs::GetInt(NotificationKey(notId)) != 0;
}

std::string TolController::GetShareURL() {
    return RemoteSettingsManager::ShareURL();
}

void TolController::ShowLeaderboards() {
    if (!IsIos()) return;
    if (TolGameCenter* center = TolGameCenter::SharedCenter()) center->ShowLeaderboard("");
}

int TolController::GetCurrentTheme() {
    return Halvex::Spiralrun::PlayerSettings::Theme();
}

void TolController::SetCurrentTheme(int theme) {
    Halvex::Spiralrun::PlayerSettings::Theme(theme);
}

// Each id gets its own entry: id 3 gives the common prefix followed by "3".
std::string TolController::NotificationKey(int notId) {
    return localNotificationsKey + std::to_string(notId);
}

bool TolController::IsIos() {
    return Engine::Application::platform() == Engine::RuntimePlatform::iOS;
}

}  // namespace Tol
