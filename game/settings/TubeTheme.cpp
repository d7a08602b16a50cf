/*
 * Holds the theme event's single definition and reads the current theme from the preference store.
 */
#include "game/settings/TubeTheme.h"

#include "engine/system/Prefs.h"
#include "game/settings/StorageKeys.h"

namespace Halvex::Spiralrun {

Engine::Event<int> TubeTheme::OnThemeUpdated;

int TubeTheme::Current() {
    return Engine::Prefs::GetInt(StorageKeys::currentThemeKey, defaultTheme);
}

}  // namespace Halvex::Spiralrun
