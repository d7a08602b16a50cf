/*
 * Listens for language changes from start to destruction and, at each one, looks the term up again
 * and writes it to the Text on the same object.
 */
#include "game/ui/LanguageUpdate.h"

#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "sdk/localization/Localization.h"

ENGINE_DEFINE_COMPONENT(LanguageUpdate)

void LanguageUpdate::Describe(Engine::TypeBuilder<LanguageUpdate>& type) {
    type.Name("LanguageUpdate").Field("languageKey", &LanguageUpdate::languageKey);
}

void LanguageUpdate::OnStart() {
    Platform::Localization::OnLocalizeEvent().Add(this, &LanguageUpdate::OnChangeLanguage);
    // Fills in the text for the language already set, without waiting for a change.
    OnChangeLanguage();
}

void LanguageUpdate::OnDestroy() {
    // The subscription was made with this object's pointer, so it has to end before the object
    // does.
    Platform::Localization::OnLocalizeEvent().Remove(this, &LanguageUpdate::OnChangeLanguage);
}

void LanguageUpdate::OnChangeLanguage() {
    Platform::TranslationOptions options;
    options.fixForRightToLeft = true;
    options.maxLineLengthForRightToLeft = 0;
    options.ignoreNumbersInRightToLeft = true;
    options.applyParameters = false;
    const Engine::Ref<Engine::Text> label = GetComponent<Engine::Text>();
    label->text = Platform::Localization::GetTranslation(languageKey, options);
}
