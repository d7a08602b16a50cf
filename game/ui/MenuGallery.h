#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

class LanguageButton;

namespace Halvex::Spiralrun {

class InfoPopup;
class MenuSystem;

// The menu gallery's guide: walks the menu screens one after another in real time, pops up a
// message with each, and after each round switches the interface language.
class MenuGallery : public Engine::Component {
    ENGINE_COMPONENT(MenuGallery)
public:
    static void Describe(Engine::TypeBuilder<MenuGallery>& type);

    Engine::Ref<MenuSystem> menuSystem;
    Engine::Ref<InfoPopup> popup;
    Engine::Ref<LanguageButton> languageButton;
    std::vector<std::string> screenNames;
    // Localization terms of the messages, one per stop.
    std::vector<std::string> messageTerms;
    // Seconds of real time on each screen, and each transition's fade.
    float dwell = 3;
    float fade = 0.5f;

    void OnStart() override;
    void OnUpdate() override;

private:
    void ShowStop();

    int stop_ = 0;
    float sinceStop_ = 0;
};

}  // namespace Halvex::Spiralrun
