#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/reflect/TypeInfo.h"
#include "game/settings/PlayerSettings.h"
#include "game/settings/StorageKeys.h"
#include "game/ui/ThemeData.h"

// Cycles the tube's theme: stores the choice, shows the theme's picture on its own image, pulses
// until the player has switched once, and announces every switch.
class ThemeButton : public Engine::Component {
    ENGINE_COMPONENT(ThemeButton)
public:
    static void Describe(Engine::TypeBuilder<ThemeButton>& type);

    static constexpr const char* currentThemeKey = StorageKeys::currentThemeKey;
    static constexpr int defaultTheme = Halvex::Spiralrun::PlayerSettings::defaultTheme;
    static constexpr const char* hasSwitchedThemeKey = StorageKeys::hasSwitchedThemeKey;
    // Only the marker's presence counts.
    static constexpr int hasSwitchedThemeValue = 12;

    // The themes in cycling order; the entry at position k has themeNumber k.
    std::vector<ThemeData> data;
    // The tube's theme event, raised here after every switch with the new theme.
    static inline Engine::Event<int>& OnThemeUpdated = Halvex::Spiralrun::PlayerSettings::OnThemeUpdated;

    void OnStart() override;
    void SelfTapped();
    void SetTheme();
    void Pulsate();
    void StopPulsate();
    [[nodiscard]] static bool HasSwitchedTheme();
    static void PersistThemeSwitched();

private:
    // Position of the stored theme in `data`; throws std::out_of_range when no entry carries it.
    [[nodiscard]] std::size_t CurrentPosition() const;
};
