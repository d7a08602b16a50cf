/*
 * Each tap finds the localization package's current language in `languageData`, stores the key of
 * the entry after it through PlayerSettings, and redraws the picture. The position is searched
 * anew each time, so a language changed elsewhere is picked up by the next tap.
 */
#include "game/ui/LanguageButton.h"

#include <stdexcept>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/system/InputGates.h"
#include "engine/ui/Image.h"
#include "game/settings/PlayerSettings.h"
#include "sdk/localization/Localization.h"

ENGINE_DEFINE_COMPONENT(LanguageButton)

void LanguageButton::Describe(Engine::TypeBuilder<LanguageButton>& type) {
    type.Name("LanguageButton")
        .Field("languageData", &LanguageButton::languageData)
        .Method("SelfTapped", &LanguageButton::SelfTapped);
}

void LanguageButton::OnStart() {
    SetLanguageSprite();
}

std::size_t LanguageButton::CurrentPosition() const {
    const std::string current = Platform::Localization::CurrentLanguageCode();
    for (std::size_t i = 0; i < languageData.size(); ++i) {
        if (languageData[i].key == current) return i;
    }
    // An empty list ends here too, so callers may index with the result unchecked.
    throw std::out_of_range("language button: no entry for the language '" +
                            Engine::InputGates::PrintableForLog(current) + "'");
}

void LanguageButton::SetLanguageSprite() {
    const Engine::Ref<Engine::Image> image = GetComponent<Engine::Image>();
    image->sprite = languageData[CurrentPosition()].sprite;
}

void LanguageButton::SelfTapped() {
    const std::size_t position = CurrentPosition();
    // With three entries, position 2 wraps to 0, since 3 < 3 fails.
    const std::size_t next = position + 1 < languageData.size() ? position + 1 : 0;
    Halvex::Spiralrun::PlayerSettings::Language(languageData[next].key);
    SetLanguageSprite();
}
