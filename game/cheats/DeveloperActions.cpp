/*
 * Carries out the developer actions that a scene can call by their registered names, one flipping
 * a flag on the craft and one deleting stored records. Both end in Tell, so the popup reference
 * must be assigned, and the toggle needs the craft as well.
 */
#include "game/cheats/DeveloperActions.h"

#include "engine/core/RefCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/system/Prefs.h"
#include "game/player/PlayerControl.h"
#include "game/settings/StorageKeys.h"
#include "game/settings/TolPlayerPrefs.h"
#include "game/ui/InfoPopup.h"

namespace Halvex::Spiralrun {

ENGINE_DEFINE_COMPONENT(DeveloperActions)

void DeveloperActions::Describe(Engine::TypeBuilder<DeveloperActions>& type) {
    type.Name("Halvex.Spiralrun.DeveloperActions")
        .Field("craft", &DeveloperActions::craft)
        .Field("popup", &DeveloperActions::popup)
        .Method("ToggleInvincible", &DeveloperActions::ToggleInvincible)
        .Method("ClearRecord", &DeveloperActions::ClearRecord);
}

void DeveloperActions::ToggleInvincible() {
    craft->isInvincible = !craft->isInvincible;
    Tell(craft->isInvincible ? "INVINCIBLE ON" : "INVINCIBLE OFF");
}

void DeveloperActions::ClearRecord() {
    Engine::Prefs::DeleteKey(StorageKeys::recordDistanceKey);
    // This value is stored under the key that GetKey returns for the name. One Save after both
    // deletions covers the two of them.
    Engine::Prefs::DeleteKey(Tol::TolPlayerPrefs::GetKey(StorageKeys::highScoreKey));
    Engine::Prefs::Save();
    Tell("RECORD CLEARED");
}

void DeveloperActions::Tell(const char* message) {
    popup->ShowMessage(message, messageSeconds, messageFadeSeconds);
}

}  // namespace Halvex::Spiralrun
