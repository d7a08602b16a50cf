#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

// Keeps the text widget on its object translated into the current interface language.
class LanguageUpdate : public Engine::Component {
    ENGINE_COMPONENT(LanguageUpdate)
public:
    static void Describe(Engine::TypeBuilder<LanguageUpdate>& type);

    // The localization term the text shows.
    std::string languageKey;

    void OnStart() override;
    void OnDestroy() override;
    void OnChangeLanguage();
};
