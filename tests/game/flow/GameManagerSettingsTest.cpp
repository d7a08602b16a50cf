/*
 * Plays whole-game scenarios against a simulated scene and checks how screen flashes, the settings
 * panel, the back key and rebound keys behave together. The fixture adds a settings panel to the
 * scene's canvas before the game is launched, so a test can store bindings first and then call
 * Launch. Input goes in as key taps or holds followed by frames, and the results are read from the
 * cover, the menus, the labels and the craft's steering. Waits in simulated seconds are chosen to
 * end just past a fade or a countdown. The flash limit is also tested alone, with explicit times
 * instead of frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/LogCapture.h"
#include "engine/ui/Text.h"
#include "game/flow/FlashRateLimiter.h"
#include "game/flow/GameManager.h"
#include "game/settings/KeyBindings.h"
#include "game/settings/PlayerSettings.h"
#include "game/ui/KeyBindingButton.h"
#include "game/ui/SettingsPanel.h"
#include "tests/game/flow/FlowScene.h"
#include "tests/support/LaunchFixture.h"

namespace Halvex::Spiralrun {
namespace {

using Engine::Key;
using Testing::FlowScene;
using Testing::LaunchFixture;

// The flow scene with a settings panel beside the difficulty panel: one key button for steering
// left, as the game's panel has one per action.
class GameManagerSettingsTest : public ::testing::Test {
protected:
    GameManagerSettingsTest() { Build(); }

    // The old scene goes before the launch state restarts, and the new one is built on the
    // restarted state. The panel has to be built again too, because panel, settings and leftKeys
    // pointed into the scene just destroyed.
    void Relaunch() {
        scene.reset();
        launch.Restart();
        Build();
        scene->Launch();
    }
    FlowScene& S() { return *scene; }
    GameManager& Game() { return *scene->game; }
    void Tap(Key key) {
        S().input.Tap(key);
        S().Step();
    }
    // The craft's steering input with `key` held for a few frames.
    float SteerWith(Key key) {
        // The steering is read while the key is still down. The ten frames after the release let
        // it settle back to zero, otherwise a following check that another key gives exactly 0
        // would see the rest of this one.
        S().input.KeyDown(key);
        S().Step(5);
        const float steer = S().craft->currentSteer;
        S().input.KeyUp(key);
        S().Step(10);
        return steer;
    }
    // Gives up quietly after one simulated second, so a caller that depends on the run having
    // begun has to check the state itself.
    void StepUntilPlaying() {
        for (double t = 0; t < 1.0 && S().State() != GameState::Playing; t += FlowScene::frame) S().Step();
    }

    // Members are destroyed in reverse order, so the scene goes first, while the launch fixture
    // and the log it runs on still exist.
    Engine::LogCapture log;
    LaunchFixture launch;
    std::unique_ptr<FlowScene> scene;
    Engine::GameObject* panel = nullptr;
    SettingsPanel* settings = nullptr;
    KeyBindingButton* leftKeys = nullptr;

private:
    void Build() {
        scene = std::make_unique<FlowScene>();
        Engine::Scene& built = scene->harness.scene();
        const auto element = [&built](const char* name, Engine::GameObject* parent) {
            return built.CreateObject(name, parent->transform(), &Engine::RectTransform::StaticType());
        };
        panel = element("SettingsPanel", built.Find("Canvas"));
        settings = panel->AddComponent<SettingsPanel>();
        // The panel works on the scene's own menu system and main menu, which is why closing it
        // brings back the same screen that the flow tests look at.
        settings->menuSystem = scene->menus;
        settings->returnScreen = scene->mainMenu;
        Engine::GameObject* button = element("SteerLeftKeys", panel);
        leftKeys = button->AddComponent<KeyBindingButton>();
        leftKeys->label = element("Text", button)->AddComponent<Engine::Text>();
        panel->SetActive(false);
    }
};

// --- flashes -----------------------------------------------------------------------------------

TEST_F(GameManagerSettingsTest, AFlashCoversTheScreenAndWithReducedFlashingItIsAShortDim) {
    S().Launch();
    // The start-up fade lasts one second, so after 1.2 s the cover is free and what shows next
    // comes from the flash alone.
    S().StepSeconds(1.2);
    ASSERT_FALSE(S().CoverShown());

    GameManager::FlashScreen(2);
    EXPECT_FLOAT_EQ(S().CoverAlpha(), 1.0f) << "by default the cover is drawn in full";
    S().StepSeconds(1.0);
    EXPECT_TRUE(S().CoverShown());
    // With the 1.0 s above this makes 2.1 s, just past the two seconds asked for.
    S().StepSeconds(1.1);
    ASSERT_FALSE(S().CoverShown());

    PlayerSettings::ReduceFlashing(true);
    S().StepSeconds(1.0);  // past the rate limit's second
    GameManager::FlashScreen(2);
    EXPECT_FLOAT_EQ(S().CoverAlpha(), GameManager::reducedFlashAlpha);
    S().StepSeconds(0.3);
    EXPECT_FALSE(S().CoverShown()) << "a quarter of a second at most";
}

TEST_F(GameManagerSettingsTest, AReducedFlashNeverLightensACoverAlreadyDarker) {
    S().Launch();
    PlayerSettings::ReduceFlashing(true);
    S().Step();
    ASSERT_GT(S().CoverAlpha(), 0.9f) << "the start-up fade is still running";
    // The request comes while the cover is still nearly opaque. Writing the dim's own alpha over
    // it would make the screen jump brighter, which is itself a flash.
    GameManager::FlashScreen(0.5f);
    EXPECT_GT(S().CoverAlpha(), 0.9f);
}

TEST_F(GameManagerSettingsTest, NoMoreThanThreeFlashesShowInAnySecond) {
    S().Launch();
    S().StepSeconds(1.2);
    const auto flashShows = [this] {
        // The cover is read straight after the request, before a frame passes. The flash lasts
        // 0.02 s and the wait 0.1 s, so a cover seen in the next call belongs to that call.
        GameManager::FlashScreen(0.02f);
        const bool shown = S().CoverShown();
        S().StepSeconds(0.1);  // the short flash is over
        return shown;
    };
    // 0.0, 0.1, 0.2 s pass; 0.3 … 0.9 s are refused; from 1.0 s the first one has left the window.
    std::vector<bool> shown;
    for (int i = 0; i < 12; ++i) shown.push_back(flashShows());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false, false, false, false, false, false,
                                        true, true}));
}

TEST_F(GameManagerSettingsTest, AFlashAskedForOnEveryStepShowsTheCoverAtMostThreeTimesASecond) {
    S().Launch();
    S().StepSeconds(1.2);
    // A protected craft scraping along a wall flashes on every physics step. The first fade to end
    // hides the cover while the later ones still run, so unlimited it would blink at every step.
    int appearances = 0;
    bool shown = false;
    for (int step = 0; step < 50; ++step) {
        GameManager::FlashScreen(0.5f);
        // Until the first fade ends, each flash tops up the cover without counting.
        if (step < 20) {
            ASSERT_FLOAT_EQ(S().CoverAlpha(), 1.0f) << "step " << step;
        }
        // An appearance is a change from hidden to shown. The cover is looked at again after the
        // step, so one that vanished during the frame and returns with the next flash counts as a
        // new appearance.
        if (S().CoverShown() && !shown) ++appearances;
        shown = S().CoverShown();
        S().Step();
        if (!S().CoverShown()) shown = false;
    }
    // The lower bound keeps the test from passing when no flash shows at all.
    EXPECT_GE(appearances, 1);
    EXPECT_LE(appearances, FlashRateLimiter::maxFlashes);
}

TEST_F(GameManagerSettingsTest, TheCrashFlashShowsEvenWhenTheSecondsFlashesAreUsedUp) {
    S().Launch();
    S().StartRun();
    for (int i = 0; i < FlashRateLimiter::maxFlashes; ++i) {
        GameManager::FlashScreen(0.02f);  // hits taken while protected
        S().StepSeconds(0.1);
    }
    GameManager::FlashScreen(0.02f);
    ASSERT_FALSE(S().CoverShown()) << "a fourth flash within the second is held back";
    S().Crash();
    EXPECT_TRUE(S().CoverShown()) << "the crash that ends the run flashes";
    EXPECT_GT(S().CoverAlpha(), 0.9f);
}

TEST(FlashRateLimiter, CountsASlidingSecond) {
    FlashRateLimiter limiter;
    EXPECT_TRUE(limiter.TryFlash(10.0));
    EXPECT_TRUE(limiter.TryFlash(10.0));
    EXPECT_TRUE(limiter.TryFlash(10.5));
    // The flashes at 10.0, 10.0 and 10.5 fill the window of three, and the oldest is 0.99 s old,
    // so it still counts.
    EXPECT_FALSE(limiter.TryFlash(10.99));
    EXPECT_FALSE(limiter.TryFlash(10.99)) << "a refused flash is not counted, nor does it count";
    EXPECT_TRUE(limiter.TryFlash(11.0)) << "the two at 10.0 have left the window";
    EXPECT_TRUE(limiter.TryFlash(11.0));
    // At 11.4 the window holds 10.5, 11.0 and 11.0. At 11.5 the first of these is exactly one
    // second old and no longer counts, which frees one place.
    EXPECT_FALSE(limiter.TryFlash(11.4));
    EXPECT_TRUE(limiter.TryFlash(11.5));
}

// --- the panel and the back key ----------------------------------------------------------------

TEST_F(GameManagerSettingsTest, TheBackKeyClosesThePanelToTheMainMenuAndThenQuits) {
    S().Launch();
    S().StepSeconds(1.2);
    settings->Open();
    EXPECT_TRUE(FlowScene::Shown(panel));
    EXPECT_EQ(S().Effects().clip()->name, "ButtonPress");
    S().StepSeconds(0.6);
    EXPECT_FALSE(FlowScene::Shown(S().mainMenu));
    EXPECT_EQ(S().menus->CurrentScreen(), nullptr);

    S().PressBack();
    EXPECT_FALSE(FlowScene::Shown(panel));
    EXPECT_FALSE(S().harness.runtime().QuitRequested());
    EXPECT_EQ(S().menus->CurrentScreen(), S().mainMenu);
    S().StepSeconds(1.1);
    EXPECT_TRUE(FlowScene::Shown(S().mainMenu));

    // With the panel closed the same key now reaches the menus, where it quits.
    S().PressBack();
    EXPECT_TRUE(S().harness.runtime().QuitRequested());
}

TEST_F(GameManagerSettingsTest, EscapeWhileAKeyButtonWaitsCancelsTheWaitAndKeepsThePanel) {
    S().Launch();
    S().StepSeconds(1.2);
    settings->Open();
    S().Step();
    leftKeys->OnPointerClick();
    S().Step();
    ASSERT_TRUE(leftKeys->IsListening());

    // One press must serve one receiver. If it cancelled the wait and also reached the panel, the
    // player would lose the panel while backing out of a key choice. The default keys below also
    // show that Escape was not taken as the new binding.
    S().PressBack();
    EXPECT_FALSE(leftKeys->IsListening());
    EXPECT_TRUE(FlowScene::Shown(panel)) << "the back key went to the key button";
    EXPECT_EQ(KeyBindings::KeysOf(BindingAction::SteerLeft),
              KeyBindings::DefaultKeys(BindingAction::SteerLeft));
    EXPECT_EQ(leftKeys->label->text, "← / A");

    S().PressBack();
    EXPECT_FALSE(FlowScene::Shown(panel));
    EXPECT_FALSE(S().harness.runtime().QuitRequested());
}

// --- rebound keys in a run ---------------------------------------------------------------------

TEST_F(GameManagerSettingsTest, AReboundLeftKeySteersAndTheOldOnesNoLongerDoAlsoAfterARelaunch) {
    S().Launch();
    S().StepSeconds(1.2);
    settings->Open();
    S().Step();
    leftKeys->OnPointerClick();
    S().Step();
    Tap(Key::J);
    EXPECT_EQ(leftKeys->label->text, "J");
    settings->Close();
    S().StepSeconds(1.2);
    S().StartRun();
    StepUntilPlaying();
    ASSERT_EQ(S().State(), GameState::Playing);
    // Steering left is negative. The old keys must give exactly zero, which shows that J replaced
    // both defaults rather than joining them, while the right arrow shows that the other direction
    // kept its keys.
    EXPECT_LT(SteerWith(Key::J), -0.2f);
    EXPECT_EQ(SteerWith(Key::LeftArrow), 0.0f);
    EXPECT_EQ(SteerWith(Key::A), 0.0f);
    EXPECT_GT(SteerWith(Key::RightArrow), 0.2f);

    Relaunch();
    S().StartRun();
    StepUntilPlaying();
    EXPECT_LT(SteerWith(Key::J), -0.2f) << "the stored keys apply at start";
    EXPECT_EQ(SteerWith(Key::LeftArrow), 0.0f);
}

TEST_F(GameManagerSettingsTest, AReboundPauseKeyPausesAndResumesAndTheBackKeyStillPauses) {
    // Bind returns an empty optional when it accepts the key. The binding is made before Launch,
    // so the game starts with it.
    ASSERT_FALSE(KeyBindings::Bind(BindingAction::Pause, Key::P).has_value());
    S().Launch();
    S().StartRun();
    StepUntilPlaying();
    Tap(Key::P);
    EXPECT_EQ(S().State(), GameState::Paused);
    S().StepSeconds(0.4);
    Tap(Key::P);
    EXPECT_TRUE(S().CountingDown()) << "the pause key resumes through the countdown";
    // The countdown takes three seconds, so 3.2 s leaves a small margin before the state is
    // checked.
    S().StepSeconds(3.2);
    ASSERT_EQ(S().State(), GameState::Playing);

    S().PressBack();
    EXPECT_EQ(S().State(), GameState::Paused) << "Escape stays the back key";
}

}  // namespace
}  // namespace Halvex::Spiralrun
