/*
 * Steps the stored theme through the button's list on each tap and shows that theme's picture. The
 * stored number is what decides the current theme, so SelfTapped writes it before SetTheme reads
 * it back and before the event goes out. Until the first tap leaves its marker in the preferences,
 * the button starts out pulsing.
 */
#include "game/ui/ThemeButton.h"

#include <stdexcept>
#include <string>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/system/Prefs.h"
#include "engine/ui/Image.h"
#include "sdk/tweens/PulseTweener.h"

namespace {
constexpr float pulseScale = 1.2f;
constexpr float pulseHalfPeriod = 0.5f;
}  // namespace

ENGINE_DEFINE_COMPONENT(ThemeButton)

void ThemeButton::Describe(Engine::TypeBuilder<ThemeButton>& type) {
    type.Name("ThemeButton").Field("data", &ThemeButton::data).Method("SelfTapped", &ThemeButton::SelfTapped);
}

void ThemeButton::OnStart() {
    if (!HasSwitchedTheme()) Pulsate();
    SetTheme();
}

std::size_t ThemeButton::CurrentPosition() const {
    const int stored = Halvex::Spiralrun::PlayerSettings::Theme();
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i].themeNumber == stored) return i;
    }
    throw std::out_of_range("theme button: no theme numbered " + std::to_string(stored) + " among " +
                            std::to_string(data.size()) + " themes");
}

void ThemeButton::SelfTapped() {
    const std::size_t position = CurrentPosition();
    // The next position is stored as the theme number, which needs the entry at position k to
    // carry number k. With three themes, 0 leads to 1, and 2 leads to 0 because 2 + 1 is not below
    // 3.
    const int theme = position + 1 < data.size() ? static_cast<int>(position + 1) : 0;
    Halvex::Spiralrun::PlayerSettings::Theme(theme);
    PersistThemeSwitched();
    StopPulsate();
    SetTheme();
    if (OnThemeUpdated.HasSubscribers()) OnThemeUpdated.Invoke(theme);
}

void ThemeButton::SetTheme() {
    const Engine::Ref<Engine::Image> image = GetComponent<Engine::Image>();
    image->sprite = data[CurrentPosition()].sprite;
}

void ThemeButton::Pulsate() {
    Platform::PulseTweener::PulseScale(*transform(), Engine::Vector3(pulseScale), pulseHalfPeriod);
}

void ThemeButton::StopPulsate() {
    Platform::PulseTweener::Kill(*transform());
    // The reset follows the kill, so a pulse stopped midway between 1 and 1.2 does not leave the
    // button enlarged.
    transform()->localScale(Engine::Vector3(1));
}

bool ThemeButton::HasSwitchedTheme() {
    return Engine::Prefs::HasKey(hasSwitchedThemeKey);
}

void ThemeButton::PersistThemeSwitched() {
    Engine::Prefs::SetInt(hasSwitchedThemeKey, hasSwitchedThemeValue);
    Engine::Prefs::Save();
}
