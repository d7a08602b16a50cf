/*
 * Checks a menu button that switches a seasonal theme on and off, keeping its sprite, a snow
 * object and a stored setting in step. The fixture builds the button inactive, fills in its fields
 * and activates it, so a test that needs a stored value must write it before calling Make. The
 * tests also follow the pulse that draws attention to the button until it is first pressed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/ChristmasButton.h"
#include "sdk/tweens/PulseTweener.h"
#include "tests/game/ui/MenuTestScene.h"
#include "tests/game/ui/TempStore.h"

namespace {

using Engine::Prefs;
using Engine::Vector3;

// Deliberately not 1, so that a pulse measured from the button's own scale (0.8 * 1.2 = 0.96)
// differs from one that goes to a fixed 1.2.
constexpr float restingScale = 0.8f;

class ChristmasButtonTest : public testing::Test {
protected:
    void Make() {
        snow = ui.Element("Snow", nullptr);
        Engine::GameObject* object = ui.Element("ChristmasButton", ui.canvas());
        // Set before activation, because the component remembers the scale it finds then as its
        // resting scale.
        object->transform()->localScale(Vector3(restingScale));
        // Built inactive and then activated, as a scene load does: the hooks see the fields set.
        object->SetActive(false);
        image = object->AddComponent<Engine::Image>();
        button = object->AddComponent<Engine::Button>();
        seasonal = object->AddComponent<ChristmasButton>();
        seasonal->enabledSprite = on;
        seasonal->disabledSprite = off;
        seasonal->effect = snow;
        object->SetActive(true);
        // Runs one frame, which already counts towards the pulse.
        ui.Step();
    }
    [[nodiscard]] bool Pulsing() const { return Platform::PulseTweener::IsPulsing(*seasonal->transform()); }
    [[nodiscard]] float Scale() const { return seasonal->transform()->localScale().x; }

    Testing::TempStore store;
    Testing::MenuTestScene ui;
    Engine::LogCapture log;
    std::shared_ptr<Engine::Sprite> on = Testing::Picture();
    std::shared_ptr<Engine::Sprite> off = Testing::Picture();
    Engine::GameObject* snow = nullptr;
    Engine::Image* image = nullptr;
    Engine::Button* button = nullptr;
    ChristmasButton* seasonal = nullptr;
};

TEST_F(ChristmasButtonTest, AFreshInstallIsOnAndPulsesUntilTheFirstPress) {
    Make();
    EXPECT_EQ(image->sprite, on);
    EXPECT_TRUE(snow->activeSelf());
    EXPECT_TRUE(ChristmasButton::IsThemeEnabled());
    ui.StepSeconds(0.45);  // half a pulse since the enable, counting the first frame
    EXPECT_NEAR(Scale(), restingScale * 1.2f, 1e-3) << "pulses up to 1.2 times its resting scale";

    // Nothing was stored until now, yet the theme counted as on, so the first press stores 0
    // instead of 1.
    button->Press();
    EXPECT_FALSE(Pulsing());
    EXPECT_FLOAT_EQ(Scale(), restingScale);
    EXPECT_EQ(Prefs::GetInt(ChristmasButton::enabledKey), 0);
    EXPECT_EQ(image->sprite, off);
    EXPECT_FALSE(snow->activeSelf());

    button->Press();
    EXPECT_EQ(Prefs::GetInt(ChristmasButton::enabledKey), 1);
    EXPECT_EQ(image->sprite, on);
    EXPECT_TRUE(snow->activeSelf());
    // Enabling again runs the hook that started the pulse the first time; now a stored value
    // exists and it must stay still.
    seasonal->gameObject()->SetActive(false);
    seasonal->gameObject()->SetActive(true);
    EXPECT_FALSE(Pulsing()) << "once pressed, never pulsing again";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(ChristmasButtonTest, AnyStoredValueButOneIsOffAndAPressTurnsItOn) {
    // Only 1 means on. The press then stores 1 rather than some value derived from the 5.
    Prefs::SetInt(ChristmasButton::enabledKey, 5);
    Make();
    EXPECT_EQ(image->sprite, off);
    EXPECT_FALSE(snow->activeSelf());
    EXPECT_FALSE(ChristmasButton::IsThemeEnabled());
    EXPECT_FALSE(Pulsing()) << "a stored value means it was pressed before";
    button->Press();
    EXPECT_EQ(Prefs::GetInt(ChristmasButton::enabledKey), 1);
    EXPECT_EQ(image->sprite, on);
}

TEST_F(ChristmasButtonTest, TheRestingScaleIsTakenOnceSoAPulsedScaleIsNeverTakenForIt) {
    Make();
    // Stops partway through a pulse, so the button is disabled while it is visibly enlarged.
    ui.StepSeconds(0.25);
    ASSERT_GT(Scale(), restingScale);
    seasonal->gameObject()->SetActive(false);
    EXPECT_FALSE(Pulsing());
    EXPECT_FLOAT_EQ(Scale(), restingScale) << "disabling returns it to rest";

    // Changed while disabled, so a component that measured its scale again on enabling would pick
    // up 2.
    seasonal->transform()->localScale(Vector3(2));
    seasonal->gameObject()->SetActive(true);
    EXPECT_EQ(seasonal->defaultScale, Vector3(restingScale));
    EXPECT_TRUE(Pulsing());
    button->Press();
    EXPECT_FLOAT_EQ(Scale(), restingScale);
}

// The static call works on the setting alone, so the picture and the setting may differ until the
// button next refreshes itself.
TEST_F(ChristmasButtonTest, ToggleStateFlipsTheStoredValueAlone) {
    Make();
    ChristmasButton::ToggleState();
    EXPECT_FALSE(ChristmasButton::IsThemeEnabled());
    EXPECT_EQ(image->sprite, on) << "the button is left as it was";
    ChristmasButton::ToggleState();
    EXPECT_TRUE(ChristmasButton::IsThemeEnabled());
}

}  // namespace
