/*
 * Launches the whole game headless and works the settings panel with simulated keys, checking
 * focus order, stored values, their live effect, key rebinding and the phone layout. Launch must
 * come before the helpers that look up objects, since it creates the runner they read from.
 * OpenWithKeys then brings up the panel from the main menu, and Tap feeds one key and runs one
 * frame. Results are read from the focus, from components found by their path under the canvas,
 * and from the static settings classes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Transform.h"
#include "engine/input/Key.h"
#include "engine/system/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/settings/KeyBindings.h"
#include "game/settings/PlayerSettings.h"
#include "game/ui/KeyBindingButton.h"
#include "game/ui/MenuSystem.h"
#include "game/ui/SettingsPanel.h"
#include "sdk/localization/Localization.h"
#include "tests/support/GameRunner.h"
#include "tests/support/LaunchFixture.h"

namespace Halvex::Spiralrun {
namespace {

using Engine::Key;
using Platform::Localization;

constexpr const char* panelPath = "Canvas/SettingsPanel";

// The game as it ships, launched headless and driven by keys alone: the settings panel is reached
// from the main menu's settings button and worked with arrows, Return and Escape.
class SettingsPanelTest : public ::testing::Test {
protected:
    // The tests compare texts in English, German and French, so the tables are loaded before the
    // game starts.
    void SetUp() override { Localization::LoadDefaultTables(); }
    // The language is static and outlives the runner; without this, a test that switched to German
    // or French would leave it to the next one.
    void TearDown() override { (void)Localization::CurrentLanguageCode("en"); }
    // Not part of SetUp, so that a test can change the surroundings first, as the phone test does
    // with the platform.
    void Launch() {
        App::Options options;
        options.headless = true;
        runner = std::make_unique<Testing::GameRunner>(options);
        runner->runtime().StepFrame(0.0);  // first-frame hooks in a frame of no time
        Steps(70);                         // the menus are up
    }
    void Steps(int frames) { runner->Step(frames); }
    // The key is queued before its frame runs, and one frame is all it gets: whatever a test
    // checks right after a Tap must have happened within that frame.
    void Tap(Key key) {
        runner->input().Tap(key);
        Steps(1);
    }
    Engine::GameObject& Object(const std::string& path) {
        Engine::GameObject* canvas = runner->scene().Find("Canvas");
        // The search starts at the canvas, so the leading "Canvas/" is cut off:
        // "Canvas/SettingsPanel" is looked up as "SettingsPanel". Inactive objects are found too,
        // which the tests need to ask whether a closed panel is active.
        Engine::Transform* found = canvas->transform()->Find(path.substr(std::string("Canvas/").size()));
        if (found == nullptr) throw std::runtime_error("no " + path);
        return *found->gameObject();
    }
    Engine::GameObject& Panel() { return Object(panelPath); }
    template <typename T>
    T& In(const std::string& child) {
        // The child must carry a T; the path is relative to the panel, as in "MusicVolume/Value".
        return *Object(std::string(panelPath) + "/" + child).GetComponent<T>();
    }
    // Gives an empty string when nothing has the focus, so a comparison with a name fails as a
    // normal expectation.
    [[nodiscard]] std::string Focused() const {
        const Engine::GameObject* focused = Engine::EventSystem::current()->currentSelectedGameObject();
        return focused ? focused->name() : "";
    }
    // From the main menu's settings button with Return.
    void OpenWithKeys() {
        Engine::EventSystem::current()->SetSelectedGameObject(
            &Object("Canvas/MainMenu/Panel/SettingsButton"));
        Tap(Key::Return);
        // Long enough for the main menu to have gone inactive, which the first test checks
        // straight after.
        Steps(40);
    }
    std::string KeysShown(const char* button) {
        return In<Engine::Text>(std::string("KeyBindings/") + button + "/Text").text;
    }

    // Members are built in this order and destroyed in reverse: the launch surroundings and the
    // log capture exist before the runner and outlast it, so messages from the start are counted
    // too.
    Testing::LaunchFixture launch;
    Engine::LogCapture log;
    std::unique_ptr<Testing::GameRunner> runner;
};

TEST_F(SettingsPanelTest, TheSettingsButtonOpensThePanelAndTheArrowsWalkItsColumnsAsDrawn) {
    Launch();
    ASSERT_FALSE(Panel().activeSelf());
    OpenWithKeys();
    ASSERT_TRUE(Panel().activeSelf());
    EXPECT_FALSE(Object("Canvas/MainMenu").activeSelf()) << "the main menu made way";
    EXPECT_EQ(Focused(), "ReduceFlashingToggle");

    // Sideways the rows stand in two columns: the sound and look on the left, the keys on the right.
    const std::vector<std::pair<Key, std::string>> walk = {
        {Key::DownArrow, "CameraShakeToggle"}, {Key::DownArrow, "MusicVolume"},
        {Key::DownArrow, "EffectsVolume"},     {Key::DownArrow, "BackButton"},
        {Key::UpArrow, "DefaultKeysButton"},   {Key::UpArrow, "PauseKeys"},
        {Key::UpArrow, "SteerRightKeys"},      {Key::UpArrow, "SteerLeftKeys"},
        {Key::UpArrow, "SteerLeftKeys"}};
    std::vector<std::string> walked, expected;
    // The whole walk is collected before it is compared, so a failure shows the full path. The
    // last two entries are both SteerLeftKeys because Up at the top of the right column leaves the
    // focus where it is.
    for (const auto& [key, focus] : walk) {
        Tap(key);
        walked.push_back(Focused());
        expected.push_back(focus);
    }
    EXPECT_EQ(walked, expected);
    // From SteerLeftKeys, four steps down pass SteerRightKeys, PauseKeys and DefaultKeysButton and
    // end on BackButton.
    for (int i = 0; i < 4; ++i) Tap(Key::DownArrow);
    ASSERT_EQ(Focused(), "BackButton");

    Tap(Key::Return);
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_EQ(Focused(), "SettingsButton") << "the focus is back where the panel was opened";
    // The panel and the focus change in the frame of the key press, while the main menu is given
    // 70 frames to be active again.
    Steps(70);
    EXPECT_TRUE(Object("Canvas/MainMenu").activeSelf());
    EXPECT_EQ(GameManager::MenuSystem()->CurrentScreen()->gameObject()->name(), "MainMenu");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "localization"), 0) << "every panel text has its terms";
}

TEST_F(SettingsPanelTest, TogglesAndVolumesStoreAtOnceApplyLiveAndShowTheStoredValuesWhenReopened) {
    Launch();
    OpenWithKeys();
    ASSERT_FALSE(In<Engine::Toggle>("ReduceFlashingToggle").isOn()) << "a fresh store keeps the flashes";
    ASSERT_TRUE(In<Engine::Toggle>("CameraShakeToggle").isOn());
    EXPECT_EQ(In<Engine::Text>("MusicVolume/Value").text, "100%");

    // The panel opens with the focus on ReduceFlashingToggle, so Return turns it on; one step
    // down, the same key turns the camera shake off.
    Tap(Key::Return);
    EXPECT_TRUE(PlayerSettings::ReduceFlashing());
    Tap(Key::DownArrow);
    Tap(Key::Return);
    EXPECT_FALSE(PlayerSettings::CameraShake());

    Tap(Key::DownArrow);
    // Each press is a step of ten percent: three take the music from 100 to 70, and the mixer
    // group gets the fraction 0.7.
    for (int i = 0; i < 3; ++i) Tap(Key::LeftArrow);
    EXPECT_EQ(Focused(), "MusicVolume") << "left and right step the volume, not the focus";
    EXPECT_EQ(PlayerSettings::MusicVolumePercent(), 70);
    EXPECT_FLOAT_EQ(Engine::AudioMixer::GroupVolume(Halvex::SoundManager::musicGroup), 0.7f);
    EXPECT_EQ(In<Engine::Text>("MusicVolume/Value").text, "70%");
    // Five steps up from 70 would make 120, so the last two press against the upper limit.
    for (int i = 0; i < 5; ++i) Tap(Key::RightArrow);
    EXPECT_EQ(PlayerSettings::MusicVolumePercent(), 100) << "no louder than full";

    Tap(Key::DownArrow);
    // Ten steps span the whole range, so twelve reach 0 from any starting volume and also try the
    // lower limit.
    for (int i = 0; i < 12; ++i) Tap(Key::LeftArrow);
    EXPECT_EQ(PlayerSettings::EffectsVolumePercent(), 0);
    EXPECT_FLOAT_EQ(Engine::AudioMixer::GroupVolume(Halvex::SoundManager::effectsGroup), 0.0f);
    In<Engine::Button>("EffectsVolume/Up").Press();  // the pointer's + button
    EXPECT_EQ(PlayerSettings::EffectsVolumePercent(), 10);
    In<Engine::Button>("MusicVolume/Down").Press();
    EXPECT_EQ(PlayerSettings::MusicVolumePercent(), 90);

    Panel().GetComponent<SettingsPanel>()->Close();
    // Switched while the panel is closed, so reopening has to refresh the texts as well as the
    // stored values. German sets the percent sign apart from the number.
    Localization::CurrentLanguageCode("de");
    Panel().GetComponent<SettingsPanel>()->Open();
    Steps(2);
    EXPECT_TRUE(In<Engine::Toggle>("ReduceFlashingToggle").isOn());
    EXPECT_FALSE(In<Engine::Toggle>("CameraShakeToggle").isOn());
    EXPECT_EQ(In<Engine::Text>("MusicVolume/Value").text, "90 %");
    EXPECT_EQ(In<Engine::Text>("EffectsVolume/Value").text, "10 %");
    EXPECT_EQ(In<Engine::Text>("Title").text, "EINSTELLUNGEN");
}

TEST_F(SettingsPanelTest, AKeyButtonRebindsWithTheNextKeyRefusesATakenKeyAndEscapeCancels) {
    Launch();
    OpenWithKeys();
    // Down the left column to BACK, the one control below it, and up the right column.
    for (int i = 0; i < 4; ++i) Tap(Key::DownArrow);
    // The same route as in the first test: BackButton is the turning point between the columns.
    for (int i = 0; i < 4; ++i) Tap(Key::UpArrow);
    ASSERT_EQ(Focused(), "SteerLeftKeys");
    EXPECT_EQ(KeysShown("SteerLeftKeys"), "← / A");

    Tap(Key::Return);
    EXPECT_EQ(KeysShown("SteerLeftKeys"), "PRESS A KEY") << "the Return that started the wait is not bound";
    Tap(Key::DownArrow);
    EXPECT_EQ(Focused(), "SteerLeftKeys") << "the arrow was for the binding";
    EXPECT_EQ(KeysShown("SteerLeftKeys"), "↓");
    // The new key replaces the whole binding, both the left arrow and A, and is not added to them.
    EXPECT_EQ(KeyBindings::KeysOf(BindingAction::SteerLeft), std::vector<Key>{Key::DownArrow});

    Tap(Key::Return);
    // D belongs to steering right by default, so it is refused and the down arrow stays bound. The
    // refusal also ends the wait, which is why the next Return starts a new one.
    Tap(Key::D);
    EXPECT_EQ(KeysShown("SteerLeftKeys"), "↓");
    EXPECT_EQ(In<Engine::Text>("KeyBindings/Message").text, "D IS ALREADY USED FOR STEER RIGHT");
    Tap(Key::Return);
    EXPECT_EQ(In<Engine::Text>("KeyBindings/Message").text, "") << "a new wait clears the message";
    // Changed in the middle of a wait; the prompt is checked in French at the next wait.
    Localization::CurrentLanguageCode("fr");
    Tap(Key::Escape);
    EXPECT_TRUE(Panel().activeSelf()) << "Escape cancelled the wait only";
    EXPECT_EQ(KeysShown("SteerLeftKeys"), "↓");
    Tap(Key::Return);
    EXPECT_EQ(KeysShown("SteerLeftKeys"), "APPUYEZ SUR UNE TOUCHE");
    Tap(Key::Escape);
    Tap(Key::Return);
    Tap(Key::Escape);
    // Started directly, without moving the focus. The down arrow now belongs to steering left, so
    // it must be refused here, with a message naming that action in French.
    In<KeyBindingButton>("KeyBindings/SteerRightKeys").StartListening();
    Steps(1);
    Tap(Key::DownArrow);
    EXPECT_EQ(In<Engine::Text>("KeyBindings/Message").text, "↓ SERT DÉJÀ POUR TOURNER À GAUCHE");

    In<Engine::Button>("KeyBindings/DefaultKeysButton").Press();
    EXPECT_EQ(KeysShown("SteerLeftKeys"), "← / A");
    EXPECT_EQ(In<Engine::Text>("KeyBindings/Message").text, "");

    Tap(Key::Escape);
    EXPECT_FALSE(Panel().activeSelf()) << "with no wait, Escape closes the panel";
    // The Escape that closes the panel must not also be taken as a wish to quit the game.
    EXPECT_FALSE(runner->runtime().QuitRequested());
}

TEST_F(SettingsPanelTest, ClosingThePanelEndsAWaitForAKey) {
    Launch();
    Panel().GetComponent<SettingsPanel>()->Open();
    Steps(2);
    auto& pause = In<KeyBindingButton>("KeyBindings/PauseKeys");
    pause.StartListening();
    Steps(1);
    Panel().GetComponent<SettingsPanel>()->Close();
    EXPECT_FALSE(pause.IsListening());
    Panel().GetComponent<SettingsPanel>()->Open();
    Steps(1);
    // The reopened row shows its bound key again and not the prompt of the ended wait.
    EXPECT_EQ(KeysShown("PauseKeys"), "Esc");
}

TEST_F(SettingsPanelTest, OnAPhoneTheKeyRowsAreHidden) {
    // Set before Launch, so that the game starts up as on a phone.
    Engine::Application::platform(Engine::RuntimePlatform::Android);
    Launch();
    OpenWithKeys();
    EXPECT_FALSE(In<Engine::Transform>("KeyBindings").gameObject()->activeSelf());
    // Three steps down from ReduceFlashingToggle, where the panel opens, reach EffectsVolume.
    for (int i = 0; i < 3; ++i) Tap(Key::DownArrow);
    ASSERT_EQ(Focused(), "EffectsVolume");
    Tap(Key::DownArrow);
    EXPECT_EQ(Focused(), "BackButton") << "from the effects volume straight to the back button";
}

}  // namespace
}  // namespace Halvex::Spiralrun
