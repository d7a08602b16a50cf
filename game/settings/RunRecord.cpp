#include "game/settings/RunRecord.h"

#include "engine/system/Prefs.h"
#include "game/settings/StorageKeys.h"

namespace Halvex::Spiralrun {

float RunRecord::Distance() {
    return Engine::Prefs::GetFloat(StorageKeys::recordDistanceKey, 0);
}

void RunRecord::Distance(float value) {
    Engine::Prefs::RaiseFloat(StorageKeys::recordDistanceKey, value);
}

}  // namespace Halvex::Spiralrun
