/*
 * Runs the developer menu's two actions, each changing game state first and then reporting through
 * Tell. Neither craft nor popup is tested before use, so both must be set before an action is
 * called.
 */
#include "game/cheats/DeveloperActions.h"

#include "engine/core/RefCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/player/PlayerControl.h"
#include "game/settings/RunRecord.h"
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
    // Read after the flip, so the text names the new state.
    Tell(craft->isInvincible ? "INVINCIBLE ON" : "INVINCIBLE OFF");
}

void DeveloperActions::ClearRecord() {
    RunRecord::Clear();
    Tell("RECORD CLEARED");
}

void DeveloperActions::Tell(const char* message) {
    popup->ShowMessage(message, messageSeconds, messageFadeSeconds);
}

}  // namespace Halvex::Spiralrun
