#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "game/ui/MenuScreen.h"

namespace Halvex::Spiralrun {

class LeaderboardPanel;

// The main menu: the sound and steering switches, SCORES, the publisher's store and social pages.
// PLAY and SETTINGS open their panels themselves.
class MainMenu : public MenuScreen {
    ENGINE_COMPONENT(MainMenu)
public:
    static void Describe(Engine::TypeBuilder<MainMenu>& type);

    // The desktop's leaderboard screen; a scene may have none.
    Engine::Ref<LeaderboardPanel> leaderboardPanel;

    // The sound switch's change: stored, and heard by the sound manager, which mutes or unmutes.
    void EnableSound(bool enable);
    // The steering switch's change; a run already going keeps the steering it started with.
    void ControlsPressed();
    void LeaderboardsPressed();
    void MoreGamesPressed();
    void OnFacebookPressed();
};

}  // namespace Halvex::Spiralrun
