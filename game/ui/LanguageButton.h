#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"
#include "game/ui/LanguageData.h"

// Cycles the interface language of the localization package and shows the language's picture.
// The package keeps the choice; the button stores nothing itself.
class LanguageButton : public Engine::Component {
    ENGINE_COMPONENT(LanguageButton)
public:
    static void Describe(Engine::TypeBuilder<LanguageButton>& type);

    // The languages in cycling order.
    std::vector<LanguageData> languageData;

    void OnStart() override;
    void SetLanguageSprite();
    void SelfTapped();

private:
    // Position of the current language in `languageData`; throws std::out_of_range when absent.
    [[nodiscard]] std::size_t CurrentPosition() const;
};
