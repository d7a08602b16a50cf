#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace Halvex::Spiralrun {

class InfoPopup;
class PlayerControl;

// What the developer menu's passwords do besides the mediation debugger: each action changes the
// game in a way the developer sees, and says what it did in the message popup.
class DeveloperActions : public Engine::Component {
    ENGINE_COMPONENT(DeveloperActions)
public:
    static void Describe(Engine::TypeBuilder<DeveloperActions>& type);

    static constexpr float messageSeconds = 2;
    static constexpr float messageFadeSeconds = 0.3f;

    Engine::Ref<PlayerControl> craft;
    Engine::Ref<InfoPopup> popup;

    // Obstacles stop crashing the craft, or crash it again.
    void ToggleInvincible();
    // Forgets the best distance, in both forms the store keeps it.
    void ClearRecord();

private:
    void Tell(const char* message);
};

}  // namespace Halvex::Spiralrun
