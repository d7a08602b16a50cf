/*
 * Steps a counter each time the dwell time has passed and shows the screen and message that belong
 * to it. Both lists are indexed by the same counter, each modulo its own length, so they may
 * differ in size and simply repeat.
 */
#include "game/ui/MenuGallery.h"

#include "engine/core/RefCodec.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ui/InfoPopup.h"
#include "game/ui/LanguageButton.h"
#include "game/ui/MenuSystem.h"
#include "sdk/localization/Localization.h"

namespace Halvex::Spiralrun {

namespace {
constexpr float messageHold = 2.0f;
constexpr float messageFade = 0.3f;
}  // namespace

ENGINE_DEFINE_COMPONENT(MenuGallery)

void MenuGallery::Describe(Engine::TypeBuilder<MenuGallery>& type) {
    type.Name("Halvex.Spiralrun.MenuGallery")
        .Field("menuSystem", &MenuGallery::menuSystem)
        .Field("popup", &MenuGallery::popup)
        .Field("languageButton", &MenuGallery::languageButton)
        .Field("screenNames", &MenuGallery::screenNames)
        .Field("messageTerms", &MenuGallery::messageTerms)
        .Field("dwell", &MenuGallery::dwell)
        .Field("fade", &MenuGallery::fade);
}

void MenuGallery::OnStart() {
    ShowStop();
}

void MenuGallery::OnUpdate() {
    // Unscaled time keeps the tour moving even when the game's time scale is zero.
    sinceStop_ += Engine::Time::unscaledDeltaTime();
    if (sinceStop_ < dwell) return;
    sinceStop_ = 0;
    ++stop_;
    // With three screens, stops 3, 6 and 9 begin a new round; the empty check also guards the
    // modulo against zero.
    const bool newRound = !screenNames.empty() && stop_ % static_cast<int>(screenNames.size()) == 0;
    // The language changes before ShowStop, so the new stop's message is already translated into
    // it.
    if (newRound && languageButton) languageButton->SelfTapped();
    ShowStop();
}

void MenuGallery::ShowStop() {
    if (!screenNames.empty()) {
        const auto& name = screenNames[static_cast<std::size_t>(stop_) % screenNames.size()];
        menuSystem->ShowScreen(menuSystem->GetScreen(name), fade, nullptr);
    }
    if (!messageTerms.empty() && popup) {
        const auto& term = messageTerms[static_cast<std::size_t>(stop_) % messageTerms.size()];
        popup->ShowMessage(Platform::Localization::GetTranslation(term), messageHold, messageFade);
    }
}

}  // namespace Halvex::Spiralrun
