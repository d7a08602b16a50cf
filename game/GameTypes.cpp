/*
 * Makes the game's classes known to the type registry, and its asset kinds known through
 * ContentAssets, so that data files can refer to them. RegisterTypes does this in one pass, with
 * the calls grouped by area of the game. It has to run before a scene or prefab that uses these
 * types is read. A new class for such files needs its include above and an entry in the matching
 * group.
 */
#include "game/GameTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ActionListCodec.h"
#include "game/audio/SoundManager.h"
#include "game/cheats/AllInOneCheats.h"
#include "game/cheats/CheatData.h"
#include "game/cheats/CheatUnlocker.h"
#include "game/cheats/DeveloperActions.h"
#include "game/cheats/TapControl.h"
#include "game/content/BendScroller.h"
#include "game/content/ContentAssets.h"
#include "game/flow/GameManager.h"
#include "game/player/CameraShake.h"
#include "game/player/ParticleTurbulence.h"
#include "game/player/PlayerControl.h"
#include "game/player/Rotator.h"
#include "game/replay/GhostCraft.h"
#include "game/services/GoogleInAppReview.h"
#include "game/services/MaxAdsManager.h"
#include "game/services/NewAppRater.h"
#include "game/services/NotificationsController.h"
#include "game/services/ShareController.h"
#include "game/services/TolGameCenter.h"
#include "game/services/TolTrackingManager.h"
#include "game/tween/SimpleTweener.h"
#include "game/ui/AndroidSpecific.h"
#include "game/ui/ChristmasButton.h"
#include "game/ui/DifficultyPanel.h"
#include "game/ui/HUD.h"
#include "game/ui/InfoPopup.h"
#include "game/ui/KeyBindingButton.h"
#include "game/ui/LanguageButton.h"
#include "game/ui/LanguageUpdate.h"
#include "game/ui/LeaderboardPanel.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuGallery.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/MenuSystem.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/RestartMenu.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/StepperControl.h"
#include "game/ui/SwitchScene.h"
#include "game/ui/ThemeButton.h"
#include "game/world/CameraLookAhead.h"
#include "game/world/LevelBlock.h"
#include "game/world/LevelManager.h"
#include "game/world/LevelSection.h"
#include "game/world/PositionInTunnel.h"
#include "game/world/SectionBreak.h"
#include "game/world/SwitchInsideOutside.h"

namespace Halvex::Spiralrun {

void RegisterTypes() {
    Engine::TypeRegistry::Register<Halvex::SoundManager>();
    // CheatData and TapControl are the records held in the lists of AllInOneCheats and
    // CheatUnlocker, so they are registered beside the components that use them.
    Engine::TypeRegistry::Register<AllInOneCheats, CheatData, CheatUnlocker, DeveloperActions, TapControl>();
    Engine::TypeRegistry::Register<BendScroller>();
    // Names scene files used before the types were named by their namespace.
    Engine::TypeRegistry::Alias<BendScroller>("BendScroller");
    // The content code keeps its own list of asset kinds; this call only triggers it.
    ContentAssets::RegisterKinds();
    Engine::TypeRegistry::Register<GameManager>();
    Engine::TypeRegistry::Register<GhostCraft>();
    // The two qualified classes live in the enclosing Halvex namespace, the other two in
    // Halvex::Spiralrun.
    Engine::TypeRegistry::Register<CameraShake, Halvex::ParticleTurbulence, PlayerControl, Halvex::Rotator>();
    // The leading colons name classes of the global namespace, and keep doing so even if an inner
    // namespace later declares the same name.
    Engine::TypeRegistry::Register<::GoogleInAppReview, ::MaxAdsManager, ::NewAppRater,
                                   ::NotificationsController, ::ShareController, ::TolGameCenter,
                                   ::TolTrackingManager>();
    Engine::TypeRegistry::Register<Halvex::SimpleTween::SimpleTweener>();
    // This group mixes namespaces: names with leading colons are global, the plain ones are looked
    // up from Halvex::Spiralrun outwards.
    Engine::TypeRegistry::Register<
        ::AndroidSpecific, ::ChristmasButton, DifficultyPanel, HUD, InfoPopup, KeyBindingButton,
        ::LanguageButton, ::LanguageUpdate, LeaderboardPanel, MainMenu, MenuGallery, MenuPanel, MenuScreen,
        MenuSystem, PauseMenu, RestartMenu, SettingsPanel, StepperControl, ::SwitchScene, ::ThemeButton>();
    Engine::TypeRegistry::Register<CameraLookAhead, LevelBlock, LevelManager, LevelSection, PositionInTunnel,
                                   SectionBreak, SwitchInsideOutside>();
}

}  // namespace Halvex::Spiralrun
