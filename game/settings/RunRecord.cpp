/*
 * Keeps the record distance as a plain entry and the best score as a disguised one, so the two
 * differ in key, format and when they are saved.
 */
#include "game/settings/RunRecord.h"

#include "engine/system/Prefs.h"
#include "game/settings/StorageKeys.h"
#include "game/settings/TolPlayerPrefs.h"

namespace Halvex::Spiralrun {

float RunRecord::Distance() {
    return Engine::Prefs::GetFloat(StorageKeys::recordDistanceKey, 0);
}

void RunRecord::Distance(float value) {
    Engine::Prefs::RaiseFloat(StorageKeys::recordDistanceKey, value);
}

int RunRecord::BestScore() {
    return Tol::TolPlayerPrefs::GetInt(StorageKeys::highScoreKey);
}

// Overwrites unconditionally, so it can lower the score; KeepScore only raises it.
void RunRecord::BestScore(int score) {
    Tol::TolPlayerPrefs::SetInt(StorageKeys::highScoreKey, score);
}

void RunRecord::KeepScore(int score) {
    if (BestScore() < score) Tol::TolPlayerPrefs::RaiseInt(StorageKeys::highScoreKey, score);
}

void RunRecord::Clear() {
    Engine::Prefs::DeleteKey(StorageKeys::recordDistanceKey);
    // The score is filed under its hashed key, so deleting the bare key would miss it.
    Engine::Prefs::DeleteKey(Tol::TolPlayerPrefs::GetKey(StorageKeys::highScoreKey));
    Engine::Prefs::Save();
}

}  // namespace Halvex::Spiralrun
