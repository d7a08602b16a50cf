/*
 * These handlers are registered by name in Describe, so the scene's controls can call them. The
 * two switches only write to PlayerSettings, and the page buttons choose an address by platform
 * and hand it to Application::OpenURL. The leaderboard button either calls the game center or
 * opens the panel set in the scene.
 */
#include "game/ui/MainMenu.h"

#include "engine/core/RefCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/system/Application.h"
#include "game/services/RemoteSettingsManager.h"
#include "game/services/TolGameCenter.h"
#include "game/settings/PlayerSettings.h"
#include "game/ui/LeaderboardPanel.h"
#include "sdk/DeploymentSettings.h"

namespace Halvex::Spiralrun {

ENGINE_DEFINE_COMPONENT(MainMenu)

void MainMenu::Describe(Engine::TypeBuilder<MainMenu>& type) {
    type.Name("Halvex.Spiralrun.MainMenu")
        .Base<MenuScreen>()
        .Field("leaderboardPanel", &MainMenu::leaderboardPanel)
        .Method("EnableSound", &MainMenu::EnableSound)
        .Method("ControlsPressed", &MainMenu::ControlsPressed)
        .Method("LeaderboardsPressed", &MainMenu::LeaderboardsPressed)
        .Method("MoreGamesPressed", &MainMenu::MoreGamesPressed)
        .Method("OnFacebookPressed", &MainMenu::OnFacebookPressed);
}

void MainMenu::EnableSound(bool enable) {
    PlayerSettings::SoundOn(enable);
}

void MainMenu::ControlsPressed() {
    // The call without an argument reads the setting and the one with an argument writes it, so
    // each press flips the stored value.
    PlayerSettings::TiltSteering(!PlayerSettings::TiltSteering());
}

// iOS shows its own leaderboard; a desktop has the game's screen over its local leaderboard.
void MainMenu::LeaderboardsPressed() {
    // Android matches neither branch, so the press does nothing there. The same holds on iOS
    // without a shared game center, and elsewhere when the scene sets no panel.
    if (Engine::Application::platform() == Engine::RuntimePlatform::iOS) {
        if (TolGameCenter* center = TolGameCenter::SharedCenter()) center->ShowLeaderboard("");
    } else if (Engine::Application::platform() != Engine::RuntimePlatform::Android && leaderboardPanel) {
        // The desktop and the browser have the game's own board, touch screen or not.
        leaderboardPanel->Open();
    }
}

void MainMenu::MoreGamesPressed() {
    const auto& deployment = Platform::DeploymentSettings::Current();
    // On a platform other than these two no page is opened.
    if (Engine::Application::platform() == Engine::RuntimePlatform::iOS) {
        Engine::Application::OpenURL(deployment.appStorePage);
    } else if (Engine::Application::platform() == Engine::RuntimePlatform::Android) {
        Engine::Application::OpenURL(deployment.googlePlayPage);
    }
}

void MainMenu::OnFacebookPressed() {
    Engine::Application::OpenURL(RemoteSettingsManager::FacebookPageURL());
}

}  // namespace Halvex::Spiralrun
