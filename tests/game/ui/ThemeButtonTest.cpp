/*
 * Checks the theme button's picture, pulse, stored choice and events in a small scene built in
 * code, over a preference file of the test's own. Make assembles the button and steps one frame so
 * that its start hook runs; a press then goes through the onClick binding. Pictures are compared
 * by identity, and raised theme numbers are collected in order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/settings/PlayerSettings.h"
#include "game/ui/ThemeButton.h"
#include "sdk/tweens/PulseTweener.h"
#include "tests/game/ui/MenuTestScene.h"
#include "tests/game/ui/TempStore.h"

namespace {

using Engine::Prefs;
using testing::ElementsAre;

class ThemeButtonTest : public testing::Test {
protected:
    // The event is static and the handler added by Make captures this fixture; left in place, it
    // would be called by a later test after the fixture is gone.
    void TearDown() override { ThemeButton::OnThemeUpdated.Clear(); }

    // A theme button with one theme per number, pressed through its scene binding.
    ThemeButton& Make(const std::vector<int>& numbers) {
        Engine::GameObject* object = ui.Element("ThemeButton", ui.canvas());
        image = object->AddComponent<Engine::Image>();
        image->sprite = initialPicture;
        button = object->AddComponent<Engine::Button>();
        theme = object->AddComponent<ThemeButton>();
        for (int number : numbers) {
            pictures.push_back(Testing::Picture());
            theme->data.push_back({number, pictures.back()});
        }
        // The press finds its method by this name, so it has to match the one in ThemeButton.
        button->onClick.actions.push_back({theme->Liveness(), "SelfTapped", {}});
        // Added before the first frame, so a number raised by the start hook would be recorded as
        // well.
        ThemeButton::OnThemeUpdated.Add([this](int value) { raised.push_back(value); });
        ui.Step();
        return *theme;
    }
    [[nodiscard]] bool Pulsing() const { return Platform::PulseTweener::IsPulsing(*theme->transform()); }

    // Declared before the scene, so the preferences are open before any component exists and close
    // after the scene is destroyed.
    Testing::TempStore store;
    Testing::MenuTestScene ui;
    Engine::LogCapture log;
    std::shared_ptr<Engine::Sprite> initialPicture = Testing::Picture();
    std::vector<std::shared_ptr<Engine::Sprite>> pictures;
    std::vector<int> raised;
    Engine::Image* image = nullptr;
    Engine::Button* button = nullptr;
    ThemeButton* theme = nullptr;
};

TEST_F(ThemeButtonTest, AFreshInstallShowsThemeOneAndPulsesUntilTheFirstTap) {
    Make({0, 1, 2});
    EXPECT_EQ(image->sprite, pictures[1]);
    EXPECT_TRUE(Pulsing());
    // A quarter second is five frames of 50 ms; half of the way from 1 to 1.2 is 1.1.
    ui.StepSeconds(0.25);
    EXPECT_NEAR(theme->transform()->localScale().x, 1.1f, 1e-3) << "half way to 1.2 after a quarter pulse";

    button->Press();
    EXPECT_EQ(Prefs::GetInt(ThemeButton::currentThemeKey), 2);
    EXPECT_EQ(image->sprite, pictures[2]);
    EXPECT_FALSE(Pulsing());
    EXPECT_EQ(theme->transform()->localScale(), Engine::Vector3(1));
    EXPECT_TRUE(ThemeButton::HasSwitchedTheme());
    EXPECT_EQ(Prefs::GetInt(ThemeButton::hasSwitchedThemeKey), 12);

    button->Press();
    EXPECT_EQ(Prefs::GetInt(ThemeButton::currentThemeKey), 0) << "past the last theme comes the first";
    EXPECT_EQ(image->sprite, pictures[0]);
    EXPECT_THAT(raised, ElementsAre(2, 0));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(ThemeButtonTest, EverySwitchIsTheTubesThemeUpdate) {
    std::vector<int> heard;
    // Listens on PlayerSettings, the event the level blocks follow, while the presses go to the
    // theme button.
    Halvex::Spiralrun::PlayerSettings::OnThemeUpdated.Add([&heard](int value) { heard.push_back(value); });
    Make({0, 1, 2});
    button->Press();
    button->Press();
    EXPECT_THAT(heard, ElementsAre(2, 0));
}

TEST_F(ThemeButtonTest, ASwitchIsSavedAndEndsThePulsingForGood) {
    Make({0, 1, 2});
    button->Press();
    // The store is copied from disk before it is closed, so the choice survives here only if the
    // press itself saved it.
    store.Relaunch();
    EXPECT_EQ(Prefs::GetInt(ThemeButton::currentThemeKey), 2);
    EXPECT_TRUE(ThemeButton::HasSwitchedTheme());

    Testing::MenuTestScene nextLaunch;
    Engine::GameObject* object = nextLaunch.Element("ThemeButton", nextLaunch.canvas());
    object->AddComponent<Engine::Image>();
    auto* again = object->AddComponent<ThemeButton>();
    // The same pictures are shared with the second button, so the one it shows can be compared
    // with pictures[2].
    again->data = theme->data;
    nextLaunch.Step();
    EXPECT_FALSE(Platform::PulseTweener::IsPulsing(*again->transform()));
    EXPECT_EQ(object->GetComponent<Engine::Image>()->sprite, pictures[2]);
}

TEST_F(ThemeButtonTest, AStoredThemeMissingFromTheListKeepsThePictureAndTapsChangeNothing) {
    // The fresh store leads to theme 1, which a list holding just 0 lacks.
    Make({0});
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "no theme numbered 1"), 1)
        << "the start hook's failure is logged";
    EXPECT_EQ(image->sprite, initialPicture);

    button->Press();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "no theme numbered 1"), 2);
    // A failed tap must leave no trace: no stored number, no mark of a switch, no event and no new
    // picture.
    EXPECT_FALSE(Prefs::HasKey(ThemeButton::currentThemeKey));
    EXPECT_FALSE(ThemeButton::HasSwitchedTheme());
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(image->sprite, initialPicture);
}

}  // namespace
