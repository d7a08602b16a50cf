/*
 * Runs the game's flow controller through complete sessions: start-up, a run, the record, pause,
 * crash, continue and the menu actions. A test prepares stored preferences and fake services,
 * launches a scene, acts through the controller, the panels or the back key, and steps frames
 * until the fades and countdowns under test have passed. Results are read from the scene and from
 * what the fakes, the log and the preferences recorded. The order matters, because some choices
 * are made at launch and others when a run starts. Relaunch replaces the scene but keeps the saved
 * values, which is how persistence is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/render/Texture2D.h"
#include "game/flow/GameManager.h"
#include "game/flow/RunStatistics.h"
#include "game/services/TolController.h"
#include "game/settings/StorageKeys.h"
#include "game/settings/TolPlayerPrefs.h"
#include "game/world/SectionBreak.h"
#include "tests/game/flow/FlowScene.h"
#include "tests/support/LaunchFixture.h"

namespace Halvex::Spiralrun {
namespace {

using Engine::Prefs;
using Testing::FlowScene;
using Testing::LaunchFixture;

constexpr const char* newRecord = "NEW RECORD!";
// The text ends in a space because the link, once fetched, is appended directly to it.
constexpr const char* shareText =
    "I have been playing geometry defying #Spiralrun. You can play it too for free ";

// One launch of the game on its own store; Relaunch starts the game again on what was saved.
class GameManagerTest : public ::testing::Test {
protected:
    // The scene is built but not launched, so a test can still store preferences or mark an advert
    // as ready before the controller's start-up code reads them.
    GameManagerTest() : scene(std::make_unique<FlowScene>()) {}
    ~GameManagerTest() override { scene.reset(); }

    // The old scene is destroyed before the launch state restarts, so it cannot act on the new
    // state. Unlike the constructor this also launches the new scene, and pointers taken from the
    // old one are dead afterwards.
    void Relaunch() {
        scene.reset();
        launch.Restart();
        scene = std::make_unique<FlowScene>();
        scene->Launch();
    }
    FlowScene& S() { return *scene; }
    GameManager& Game() { return *scene->game; }

    // Frames until the run has begun, at most `seconds`.
    void StepUntilPlaying(double seconds = 1.0) {
        // Running out of time is not reported here. Callers check the state afterwards, and some
        // pass a short limit so that a late start fails that check.
        for (double t = 0; t < seconds && S().State() != GameState::Playing; t += FlowScene::frame)
            S().Step();
    }
    [[nodiscard]] int HighScoresAchieved() const {
        // A key that was never written reads as zero, the same as no record-setting run so far.
        return Prefs::GetInt(StorageKeys::highScoreAchievedCountKey, 0);
    }
    [[nodiscard]] int EngineEvents(const std::string& name) const {
        return static_cast<int>(std::count_if(launch.fakes.engineAnalytics->events.begin(),
                                              launch.fakes.engineAnalytics->events.end(),
                                              [&](const auto& e) { return e.event == name; }));
    }
    [[nodiscard]] int HistoryEntries(const MenuScreen* screen) const {
        // History entries are object handles, so the screen behind each one is compared. A count
        // above one means the screen was entered twice.
        return static_cast<int>(std::count_if(scene->menus->screenHistory.begin(),
                                              scene->menus->screenHistory.end(),
                                              [&](const auto& entry) { return entry.Get() == screen; }));
    }

    // The scene is declared last because it uses the launch fixture, and both may write to the
    // log. Keep this order when adding members.
    Engine::LogCapture log;
    LaunchFixture launch;
    std::unique_ptr<FlowScene> scene;
};

// --- start-up ----------------------------------------------------------------------------------

using GameManagerStartUp = GameManagerTest;

TEST_F(GameManagerStartUp, EntersTheMenusBehindACoverThatFadesOutOverOneSecond) {
    S().Launch();
    EXPECT_EQ(GameManager::instance.Get(), &Game());
    EXPECT_EQ(S().State(), GameState::InMenus);
    EXPECT_EQ(S().menus->CurrentScreen(), S().mainMenu);
    EXPECT_TRUE(FlowScene::Shown(S().mainMenu));
    EXPECT_FALSE(FlowScene::Shown(S().pauseMenu));
    EXPECT_FALSE(FlowScene::Shown(S().restartMenu));
    EXPECT_EQ(S().MusicTrack(), "IntroLoop");
    EXPECT_TRUE(S().Music().isPlaying());
    EXPECT_TRUE(S().CoverShown());
    EXPECT_FLOAT_EQ(S().CoverAlpha(), 1.0f) << "the screen starts covered";
    EXPECT_TRUE(FlowScene::Shown(S().leadersButton));
    EXPECT_FALSE(FlowScene::Shown(S().moreGamesButton));
    EXPECT_FALSE(FlowScene::Shown(S().facebookButton)) << "hidden until the remote settings arrive";
    // The fake advert service reports nothing ready unless a test says otherwise, and the
    // controller turns the advert mode off at start on that basis.
    EXPECT_EQ(Game().advertMode, AdvertMode::Disabled) << "no video was ready at start";

    S().StepSeconds(0.9);
    EXPECT_TRUE(S().CoverShown());
    EXPECT_GT(S().CoverAlpha(), 0.0f);
    EXPECT_LT(S().CoverAlpha(), 0.5f);
    EXPECT_NEAR(S().Distance(), 0.9f * LevelManager::menuSpeed, 0.05f) << "the tube scrolls at menu speed";
    // Together with the 0.9 s above this is 1.04 s, a few frames past the one-second fade.
    S().StepSeconds(0.14);
    EXPECT_FALSE(S().CoverShown());
    EXPECT_FLOAT_EQ(S().CoverAlpha(), 0.0f);
    EXPECT_EQ(S().State(), GameState::InMenus);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << "the scene holds everything the controller looks up";
}

TEST_F(GameManagerStartUp, AVideoReadyAtStartKeepsTheConfiguredAdvertMode) {
    // This has to come before Launch, because the mode is settled during start-up.
    launch.fakes.ads->ready = true;
    S().Launch();
    EXPECT_EQ(Game().advertMode, AdvertMode::WatchToContinue);
}

TEST_F(GameManagerStartUp, TheRemoteSettingsShowTheSocialAndSeasonalButtonsOnce) {
    struct Case {
        bool facebook;
        bool christmas;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.facebook) + " " + std::to_string(c.christmas));
        Relaunch();
        S().Step();
        launch.StartBackEnd({{RemoteSettingsManager::showFacebookButtonKey, c.facebook},
                             {RemoteSettingsManager::showChristmasButtonKey, c.christmas}});
        EXPECT_EQ(FlowScene::Shown(S().facebookButton), c.facebook);
        EXPECT_EQ(FlowScene::Shown(S().christmasButton), c.christmas);

        // The button is turned to the opposite of what the settings say, then the event is raised
        // again. A controller that was still subscribed would put it back, so the button staying
        // as set here shows that the first event ended the subscription.
        S().facebookButton->SetActive(!c.facebook);
        FirebaseInitializor::OnInitialized.Invoke();
        EXPECT_EQ(FlowScene::Shown(S().facebookButton), !c.facebook) << "the controller listens once";
    }
}

TEST_F(GameManagerStartUp, SoundOffAtStartMutesTheIntroMusicInTheFirstFrameAndSurvivesARestart) {
    // Stored before Launch, so the very first frame already has to respect it. Applying the
    // setting later would let a moment of intro music be heard.
    Prefs::SetInt(StorageKeys::soundToggleKey, 0);
    Prefs::Save();
    S().Launch();
    EXPECT_EQ(S().MusicTrack(), "IntroLoop");
    EXPECT_TRUE(S().Music().isPlaying());
    EXPECT_TRUE(S().Music().mute()) << "muted by the same first-frame hook that started it";
    EXPECT_TRUE(S().Effects().mute());
    EXPECT_FALSE(S().soundToggle->isOn());
    EXPECT_FALSE(Game().IsSoundEnabled());

    // Starting again must only read the setting. If start-up ran the same path as a press on the
    // switch, the sound would come back on here.
    Relaunch();
    EXPECT_TRUE(S().Music().mute());
    EXPECT_FALSE(S().soundToggle->isOn());

    Game().OnSoundTogglePressed();
    EXPECT_FALSE(S().Music().mute());
    EXPECT_FALSE(S().Effects().mute());
    EXPECT_TRUE(Game().IsSoundEnabled());
    Relaunch();  // the switch saves at once
    EXPECT_FALSE(S().Music().mute());
    EXPECT_TRUE(S().soundToggle->isOn());
}

TEST_F(GameManagerStartUp, TheTogglesShowTheStoredSettingsWithoutChangingThem) {
    struct Case {
        int steering;
        int sound;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{1, 1}}) {
        SCOPED_TRACE(std::to_string(c.steering) + " " + std::to_string(c.sound));
        Tol::TolPlayerPrefs::SetInt(StorageKeys::controlsKey, c.steering);
        Prefs::SetInt(StorageKeys::soundToggleKey, c.sound);
        Prefs::Save();
        Relaunch();
        EXPECT_EQ(S().controlsToggle->isOn(), c.steering != 0);
        EXPECT_EQ(S().soundToggle->isOn(), c.sound == 1);
        // Bringing a toggle into its stored position can look like a press to its change handler,
        // which would flip the stored value. Both stored values are therefore read again after the
        // start.
        EXPECT_EQ(Tol::TolPlayerPrefs::GetInt(StorageKeys::controlsKey), c.steering);
        EXPECT_EQ(Prefs::GetInt(StorageKeys::soundToggleKey, 1), c.sound);
    }
}

// --- starting a run ----------------------------------------------------------------------------

using GameManagerRunStart = GameManagerTest;

TEST_F(GameManagerRunStart, TheDifficultiesSetTheCraftsFactorAndAPlainStartKeepsTheLast) {
    struct Case {
        // A pointer to the panel's button handler, so that each round starts its run through the
        // button a player would press.
        void (DifficultyPanel::*press)();
        float factor;
    };
    S().Launch();
    for (const Case c :
         {Case{&DifficultyPanel::EasyPressed, 0.75f}, Case{&DifficultyPanel::MediumPressed, 1.0f},
          Case{&DifficultyPanel::HardPressed, 1.25f}}) {
        SCOPED_TRACE(c.factor);
        S().StartRun(c.press);
        ASSERT_EQ(S().State(), GameState::Playing);
        EXPECT_EQ(S().craft->speedFactor, c.factor);
        // Leaving through the pause menu brings the controller back to the menus without a crash,
        // ready for the next difficulty.
        Game().PauseGame();
        Game().QuitGame();
        EXPECT_EQ(S().State(), GameState::InMenus);
    }
    // This start skips the difficulty panel. Hard was pressed last in the loop, so its factor of
    // 1.25 must still apply.
    Game().OnStartGamePressed();
    S().StepSeconds(0.9);
    EXPECT_EQ(S().State(), GameState::Playing);
    EXPECT_EQ(S().craft->speedFactor, 1.25f);
}

TEST_F(GameManagerRunStart, TheMenusGoOnDuringTheFadeInThenTheRunBeginsFromTheFirstRunSection) {
    S().Launch();
    S().StepSeconds(2);
    // The craft is left tilted, accelerated and with a changed multiplier, as a previous run might
    // leave it. The checks after the start can then tell a real reset from values that were never
    // touched.
    S().craft->transform()->parent()->localEulerAngles({0, 0, 135});
    S().craft->acceleration = 1;
    S().craft->SpeedMultiplier(1.8f);

    Game().ChooseDifficulty();
    EXPECT_TRUE(FlowScene::Shown(S().difficultyPanel));
    EXPECT_EQ(S().menus->CurrentScreen(), nullptr) << "the menus are on their way out";
    EXPECT_EQ(S().Effects().clip()->name, "ButtonPress");
    S().difficulty->MediumPressed();
    EXPECT_FALSE(FlowScene::Shown(S().difficultyPanel));
    EXPECT_EQ(EngineEvents("game_start"), 1);
    EXPECT_EQ(launch.fakes.engineAnalytics->events.back().data.at("theme"), Platform::AnalyticsValue(1))
        << "the stored theme's default";

    const float before = S().Distance();
    // This stops just before the cover is fully closed. Up to that point the menus still count as
    // running and the tube keeps its menu speed, so the change to the run happens out of sight.
    S().StepSeconds(0.76);
    EXPECT_EQ(S().State(), GameState::InMenus);
    EXPECT_NEAR(S().Distance() - before, 0.76f * LevelManager::menuSpeed, 0.05f);
    EXPECT_GT(S().CoverAlpha(), 0.9f);
    EXPECT_FALSE(FlowScene::Shown(S().mainMenu));

    // The run must begin within another 0.1 s, so between 0.76 and about 0.86 s after the button.
    StepUntilPlaying(0.1);
    ASSERT_EQ(S().State(), GameState::Playing);
    // The menus had already scrolled the tube for more than two seconds, so a distance below 1 is
    // possible only if it was set back at the start of the run.
    EXPECT_LT(S().Distance(), 1.0f) << "the tube restarted";
    EXPECT_EQ(S().level->currentSectionIdx, 1);
    EXPECT_EQ(S().MusicTrack(), "GameLoop");
    EXPECT_TRUE(FlowScene::Shown(S().hud->gameObject()));
    EXPECT_NEAR(S().craft->transform()->parent()->localEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_EQ(S().craft->SpeedMultiplier(), 1.0f);
    EXPECT_LT(S().craft->acceleration, 0.52f);
    EXPECT_FALSE(S().craft->crashed);
    EXPECT_TRUE(S().CoverShown());

    S().StepSeconds(0.44);
    EXPECT_FALSE(S().CoverShown()) << "the cover fades out over 0.4 s";
    // The bound works out to 10.8. It is kept a tenth below the plain product to leave room for
    // frame rounding.
    EXPECT_GT(S().Distance(), 0.4f * 0.5f * 60 * 0.9f) << "the craft's own speed drives the tube";
}

TEST_F(GameManagerRunStart, TheRunMusicAndSteeringComeFromTheStoredSettings) {
    struct Case {
        bool seasonOffered;
        int seasonEnabled;
        int steering;
        const char* track;
        MobileInputMode mode;
    };
    // The seasonal track needs both the remote offer and the player's own setting. The first case
    // has the setting without the offer, the third the offer without the setting, and both fall
    // back to the normal track.
    for (const Case c : {Case{false, 1, 0, "GameLoop", MobileInputMode::Touch},
                         Case{true, 1, 1, "JingleBells", MobileInputMode::Accelerometer},
                         Case{true, 0, 0, "GameLoop", MobileInputMode::Touch}}) {
        SCOPED_TRACE(c.track + std::string(" ") + std::to_string(c.seasonEnabled));
        Prefs::SetInt(StorageKeys::christmasThemeEnabledKey, c.seasonEnabled);
        Tol::TolPlayerPrefs::SetInt(StorageKeys::controlsKey, c.steering);
        Relaunch();
        launch.StartBackEnd({{RemoteSettingsManager::showChristmasButtonKey, c.seasonOffered}});
        // The craft is first given the opposite mode, so the check below passes only when starting
        // the run really writes the stored one.
        S().craft->inputMode =
            c.mode == MobileInputMode::Touch ? MobileInputMode::Accelerometer : MobileInputMode::Touch;
        S().StartRun();
        EXPECT_EQ(S().MusicTrack(), c.track);
        EXPECT_EQ(S().craft->inputMode, c.mode);
    }
}

TEST_F(GameManagerRunStart, AGatePassedInTheRunShowsItsMessageAndCountsTheSection) {
    S().Launch();
    S().StartRun();
    ASSERT_EQ(S().State(), GameState::Playing);
    (void)S().TakePopupMessage();
    // The statistics are one shared object that may already hold a count, so the test compares
    // with a starting value instead of zero.
    const int passed = RunStatistics::Instance().sectionsPassed;
    auto* gate = S().harness.Create("Gate")->AddComponent<SectionBreak>();
    gate->message = "FASTER!";
    // Calling the collect handler directly stands for the craft passing the gate, without having
    // to steer it there.
    gate->OnCollected();
    EXPECT_EQ(S().TakePopupMessage(), "FASTER!");
    EXPECT_EQ(RunStatistics::Instance().sectionsPassed, passed + 1);
    S().harness.Create("PlainGate")->AddComponent<SectionBreak>()->OnCollected();
    // Taking the message above also cleared it. An empty result here therefore means that the
    // second gate set nothing, yet its section is still counted.
    EXPECT_EQ(S().TakePopupMessage(), "") << "a gate without a message shows none";
    EXPECT_EQ(RunStatistics::Instance().sectionsPassed, passed + 2);
}

// --- the record --------------------------------------------------------------------------------

using GameManagerRecord = GameManagerTest;

TEST_F(GameManagerRecord, TheFirstRunEverGivesNoNoticeButStoresTheRecordEveryFrame) {
    S().Launch();
    S().StartRun();
    ASSERT_EQ(S().State(), GameState::Playing);
    // With no record stored there is nothing to beat, so the run starts as if the record were
    // already broken. That holds back the notice while the distance is stored from the first
    // frame.
    EXPECT_TRUE(Game().brokenRecord);
    for (int i = 0; i < 150; ++i) {
        S().Step();
        // The comparison is exact on purpose. A record written once at the end or every few frames
        // would lag behind the distance in some frame.
        ASSERT_EQ(GameManager::RecordDistance(), S().Distance()) << "frame " << i;
        ASSERT_NE(S().TakePopupMessage(), newRecord) << "frame " << i;
    }
    S().Crash();
    EXPECT_EQ(HighScoresAchieved(), 1) << "the first run counts as a record-setting run";
}

TEST_F(GameManagerRecord, PassingTheRecordShowsOneNoticePerRunAndStoresFromThere) {
    Prefs::SetFloat(StorageKeys::recordDistanceKey, 40);
    S().Launch();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Read anew for each run. The first run passes 40 and goes on to at least 100 before it
        // crashes, so the second has to beat that distance and not the original 40.
        const float record = GameManager::RecordDistance();
        S().StartRun();
        ASSERT_EQ(S().State(), GameState::Playing);
        EXPECT_FALSE(Game().brokenRecord);
        EXPECT_EQ(Game().targetDistance, record);
        (void)S().TakePopupMessage();
        int notices = 0;
        while (S().Distance() < record + 60) {
            const float before = S().Distance();
            S().Step();
            if (S().TakePopupMessage() == newRecord) {
                ++notices;
                // The distance before the step was still at or below the record and the distance
                // after it is above, which pins the notice to the one frame of the crossing.
                EXPECT_LE(before, record);
                EXPECT_GT(S().Distance(), record) << "the notice comes in the frame the record is passed";
            }
            // Up to the record the stored value stays as it was, and beyond it the stored value
            // follows the distance frame by frame.
            const float stored = S().Distance() > record ? S().Distance() : record;
            ASSERT_EQ(GameManager::RecordDistance(), stored) << "at " << S().Distance();
        }
        EXPECT_EQ(notices, 1);
        EXPECT_TRUE(Game().brokenRecord);
        S().Crash();
        EXPECT_EQ(HighScoresAchieved(), run + 1);
        // Returns to the menus so that the next round starts from the same state. One second is
        // enough for the change behind the cover.
        Game().OnShowMainMenu();
        S().StepSeconds(1);
        ASSERT_EQ(S().State(), GameState::InMenus);
    }
}

TEST_F(GameManagerRecord, ARunBelowTheRecordLeavesItAndTheCount) {
    // A record this high is out of reach in a one-second run, so neither the record nor the count
    // may change and no notice may appear.
    Prefs::SetFloat(StorageKeys::recordDistanceKey, 5000);
    S().Launch();
    S().StartRun();
    S().StepSeconds(1);
    S().Crash();
    EXPECT_EQ(GameManager::RecordDistance(), 5000.0f);
    EXPECT_EQ(HighScoresAchieved(), 0);
    EXPECT_EQ(S().TakePopupMessage(), "");
}

// --- the back key and focus --------------------------------------------------------------------

using GameManagerBackKey = GameManagerTest;

TEST_F(GameManagerBackKey, InTheMenusItClosesTheDifficultyPanelAndOtherwiseQuits) {
    S().Launch();
    S().StepSeconds(1.2);
    Game().ChooseDifficulty();
    S().StepSeconds(0.6);
    ASSERT_FALSE(FlowScene::Shown(S().mainMenu));

    S().PressBack();
    EXPECT_FALSE(FlowScene::Shown(S().difficultyPanel));
    EXPECT_FALSE(S().harness.runtime().QuitRequested());
    // The main menu becomes the current screen at once, while its transition takes about another
    // second. That is why its visibility is checked only after the wait.
    EXPECT_EQ(S().menus->CurrentScreen(), S().mainMenu);
    S().StepSeconds(1.1);
    EXPECT_TRUE(FlowScene::Shown(S().mainMenu));
    EXPECT_EQ(S().State(), GameState::InMenus);

    S().PressBack();
    EXPECT_TRUE(S().harness.runtime().QuitRequested());
}

TEST_F(GameManagerBackKey, WhilePlayingItPausesUnlessThePauseMenuIsUp) {
    S().Launch();
    S().StartRun();
    // The pause menu is put up without pausing the game, with a duration of zero so that no frames
    // are needed. It alone must be enough to make the back key do nothing.
    S().pauseMenu->Show(0, MenuScreen::TransitionDirection::Forward, nullptr);
    S().PressBack();
    EXPECT_EQ(S().State(), GameState::Playing);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    // Hidden again, so the next press finds a plain running game and pauses it.
    S().pauseMenu->Hide(0, MenuScreen::TransitionDirection::Back, nullptr);

    S().PressBack();
    EXPECT_EQ(S().State(), GameState::Paused);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(S().Effects().clip()->name, "Pause");
    EXPECT_TRUE(FlowScene::Shown(S().pauseMenu));
    const float distance = S().Distance();
    // The time scale is zero here, yet frames and real time go on. The music fade and the menu's
    // appearance must use real time, or they would stand still for as long as the pause lasts.
    S().StepSeconds(0.6);
    EXPECT_FALSE(S().Music().isPlaying()) << "the music fades out in real time";
    EXPECT_EQ(S().Distance(), distance) << "nothing moves in a pause";
    EXPECT_FLOAT_EQ(S().pauseMenu->CanvasGroup()->alpha, 1.0f) << "the pause menu shows in real time";
}

TEST_F(GameManagerBackKey, WhilePausedItResumesThroughTheCountdownAndThenDoesNothing) {
    S().Launch();
    S().StartRun();
    S().PressBack();
    S().StepSeconds(0.5);
    ASSERT_EQ(S().State(), GameState::Paused);

    S().PressBack();  // resumes
    EXPECT_TRUE(S().CountingDown());
    S().StepSeconds(0.5);
    EXPECT_FALSE(FlowScene::Shown(S().pauseMenu));
    // From here on a back press, a pause call and a loss of focus all arrive during the countdown.
    // None of them may restart it, stop it or bring the pause menu back.
    S().PressBack();  // the pause menu is gone: nothing
    Game().PauseGame();
    S().harness.runtime().SendApplicationFocus(false);
    S().Step();
    // With the 0.5 s above this comes to 2.86 s plus the few single frames in between, still just
    // short of the three seconds.
    S().StepSeconds(2.36);
    EXPECT_EQ(S().State(), GameState::Paused) << "paused for the whole countdown";
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(S().CountingDown());

    S().StepSeconds(0.2);  // three real seconds after the resume, not after the later presses
    EXPECT_FALSE(S().CountingDown());
    EXPECT_EQ(S().State(), GameState::Playing);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(S().Music().isPlaying());
    EXPECT_EQ(S().Music().volume(), 1.0f);
    // A normal time scale alone does not prove that the run moves, so one more frame has to add
    // distance.
    const float distance = S().Distance();
    S().Step();
    EXPECT_GT(S().Distance(), distance);
}

TEST_F(GameManagerBackKey, WhenDeadItReturnsToTheMenusAndTheGameOverScreenNeverOpensOverThem) {
    // Seconds after the crash: before and after the game-over screen has opened.
    for (const double after : {0.5, 2.0}) {
        SCOPED_TRACE(after);
        Relaunch();
        S().StartRun();
        S().StepSeconds(1);
        S().Crash();
        ASSERT_EQ(S().State(), GameState::Dead);
        S().StepSeconds(after);
        // At 0.5 s the game-over screen is still waiting to open, since it comes 1.5 s after the
        // crash. At 2.0 s it is already up. The back key must lead to the menus from both.
        S().PressBack();
        EXPECT_EQ(S().Effects().clip()->name, "ButtonPress");
        S().StepSeconds(0.84);
        EXPECT_EQ(S().State(), GameState::InMenus);
        EXPECT_EQ(S().MusicTrack(), "IntroLoop");
        // In the early case the delayed opening would fall due during this wait. It must have been
        // cancelled, or the game-over screen would appear over the main menu.
        S().StepSeconds(2);
        EXPECT_EQ(S().State(), GameState::InMenus);
        // A single entry shows that the way back did not push the main menu a second time, and the
        // game-over screen must have left no entry to return to.
        EXPECT_EQ(HistoryEntries(S().mainMenu), 1);
        EXPECT_EQ(HistoryEntries(S().restartMenu), 0);
        EXPECT_EQ(Tol::TolController::GetHighestScore(), static_cast<int>(GameManager::RecordDistance()))
            << "the score is submitted all the same";
    }
}

TEST_F(GameManagerBackKey, LosingFocusPausesARunButNeverACountdown) {
    S().Launch();
    // There is no run to pause in the menus, so losing focus there must leave the state alone.
    S().harness.runtime().SendApplicationFocus(false);
    S().Step();
    EXPECT_EQ(S().State(), GameState::InMenus);

    S().StartRun();
    S().harness.runtime().SendApplicationFocus(false);
    EXPECT_EQ(S().State(), GameState::Paused);
    EXPECT_TRUE(FlowScene::Shown(S().pauseMenu));
    Game().ResumeGame();
    S().StepSeconds(1);
    // Focus is lost and regained one second into the countdown. The 2.1 s that follow bring the
    // total to 3.1 s, so the run is back only if the countdown simply went on.
    S().harness.runtime().SendApplicationFocus(false);
    S().harness.runtime().SendApplicationFocus(true);
    S().StepSeconds(2.1);
    EXPECT_EQ(S().State(), GameState::Playing);
    EXPECT_FALSE(FlowScene::Shown(S().pauseMenu));
}

// --- leaving a run -----------------------------------------------------------------------------

using GameManagerRunEnd = GameManagerTest;

TEST_F(GameManagerRunEnd, QuitFromPauseKeepsTheRecordButCountsNothingAndAsksNoReview) {
    Prefs::SetFloat(StorageKeys::recordDistanceKey, 20);
    // Nine is one short of a rating request. If quitting counted this run, the count would reach
    // ten and the request would show up in the checks below.
    Prefs::SetInt(StorageKeys::highScoreAchievedCountKey, 9);
    S().Launch();
    S().StartRun();
    S().StepSeconds(2);
    ASSERT_GT(S().Distance(), 20.0f);
    S().PressBack();
    // Read after the pause has stopped the tube, so it is the final distance of the run and the
    // value the record must hold.
    const float reached = S().Distance();
    S().StepSeconds(0.4);
    Game().QuitGame();
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(S().State(), GameState::InMenus);
    EXPECT_EQ(S().menus->CurrentScreen(), S().mainMenu);
    EXPECT_EQ(S().MusicTrack(), "IntroLoop");
    // Long enough for the fade and the menu transitions to finish, so what is still visible now
    // would stay visible.
    S().StepSeconds(2);
    EXPECT_FALSE(FlowScene::Shown(S().pauseMenu));
    EXPECT_FALSE(FlowScene::Shown(S().hud->gameObject()));
    EXPECT_FALSE(S().CoverShown());
    EXPECT_EQ(GameManager::RecordDistance(), reached);
    EXPECT_EQ(HighScoresAchieved(), 9);
    EXPECT_FALSE(log.Contains("show app rate"));
    EXPECT_TRUE(launch.fakes.review->requests.empty());
    EXPECT_EQ(EngineEvents("game_over"), 0);
}

TEST_F(GameManagerRunEnd, ACrashEndsTheRunAndOpensTheGameOverScreenAfterOneAndAHalfSeconds) {
    for (const bool videoReady : {false, true}) {
        SCOPED_TRACE(videoReady);
        Relaunch();
        launch.StartBackEnd();
        S().StartRun();
        S().StepSeconds(1);
        // Changed in the middle of the run, after start-up. The continue button must follow what
        // is ready when the game-over screen opens and not what was ready at launch.
        launch.fakes.ads->ready = videoReady;
        S().Crash();
        EXPECT_EQ(S().State(), GameState::Dead);
        EXPECT_TRUE(S().craft->crashed);
        EXPECT_EQ(S().Effects().clip()->name, "Explosion");
        // One event is expected in both rounds, so the list has to begin empty after each
        // Relaunch.
        EXPECT_EQ(EngineEvents("game_over"), 1);
        const float distance = S().Distance();
        EXPECT_EQ(GameManager::RecordDistance(), distance);

        S().StepSeconds(1.4);
        EXPECT_EQ(S().Distance(), distance) << "a crashed craft stops the tube";
        EXPECT_FALSE(S().Music().isPlaying());
        EXPECT_FALSE(FlowScene::Shown(S().hud->gameObject()));
        EXPECT_FALSE(FlowScene::Shown(S().restartMenu));
        // This completes the 1.5 s. The screen was still hidden at 1.4 s, so the pair of checks
        // holds the opening to a tenth of a second.
        S().StepSeconds(0.1);
        EXPECT_TRUE(FlowScene::Shown(S().restartMenu));
        EXPECT_EQ(FlowScene::Shown(S().continueButton), videoReady);
        EXPECT_EQ(Tol::TolController::GetHighestScore(), static_cast<int>(distance));
    }
}

TEST_F(GameManagerRunEnd, EveryTenthRecordSettingRunAsksForAReview) {
    struct Case {
        float record;
        int countBefore;
        int countAfter;
        bool review;
    };
    // A run without a stored record counts as the first. From 8 the count goes to 9 and asks
    // nothing, while 9 to 10 and 19 to 20 both ask. In the last case the record is not reached, so
    // the count stays at 9 and no request follows.
    for (const Case c : {Case{0, 0, 1, false}, Case{10, 8, 9, false}, Case{10, 9, 10, true},
                         Case{10, 19, 20, true}, Case{5000, 9, 9, false}}) {
        SCOPED_TRACE(std::to_string(c.record) + " " + std::to_string(c.countBefore));
        Prefs::SetFloat(StorageKeys::recordDistanceKey, c.record);
        Prefs::SetInt(StorageKeys::highScoreAchievedCountKey, c.countBefore);
        Prefs::Save();
        // The log belongs to the fixture and outlives a relaunch, so lines from the round before
        // would otherwise be counted again.
        log.Clear();
        Relaunch();
        S().StartRun();
        S().StepSeconds(1);
        S().Crash();
        S().Step();
        EXPECT_EQ(HighScoresAchieved(), c.countAfter);
        EXPECT_EQ(GameManager::GetNumberOfHighScoresAchieved(), c.countAfter);
        EXPECT_EQ(log.Count(Engine::LogLevel::Info, "show app rate"), c.review ? 1 : 0);
        EXPECT_EQ(launch.fakes.review->requests.size(), c.review ? 1u : 0u);
    }
}

TEST_F(GameManagerRunEnd, AContinueAfterAVideoCountsDownThenTheRunGoesOnProtected) {
    // Ready before Launch, because start-up would otherwise disable the advert mode and the
    // continue would do nothing but log.
    launch.fakes.ads->ready = true;
    S().Launch();
    launch.StartBackEnd();
    S().StartRun();
    S().StepSeconds(1);
    const int section = S().level->currentSectionIdx;
    S().Crash();
    const float distance = S().Distance();
    S().StepSeconds(1.6);
    ASSERT_TRUE(FlowScene::Shown(S().continueButton));

    Game().ContinueWithAdvert();
    EXPECT_TRUE(log.Contains("show video mode= WatchToContinue"));
    ASSERT_EQ(launch.fakes.ads->showRequests.size(), 1u);
    // Only the closing of the advert is reported, with no event for a reward. The continue depends
    // on this one event and begins its countdown at once.
    launch.fakes.ads->OnRewardedAdHiddenEvent.Invoke(
        LaunchFixture::adUnit);  // closed, however long it was watched
    EXPECT_TRUE(S().CountingDown());
    S().Step();
    EXPECT_TRUE(FlowScene::Shown(S().hud->gameObject()));
    EXPECT_EQ(S().menus->CurrentScreen(), nullptr);
    // Neither a loss of focus nor a pause call may disturb this countdown. The state stays Dead
    // until it ends, so the craft cannot move or be paused half revived.
    S().harness.runtime().SendApplicationFocus(false);
    Game().PauseGame();
    S().StepSeconds(2.8);
    EXPECT_EQ(S().State(), GameState::Dead) << "dead for the whole countdown";
    EXPECT_TRUE(S().craft->crashed);
    EXPECT_EQ(S().Distance(), distance);

    // About 2.8 s have passed, so at most 0.3 s more must bring the run back. Stepping frame by
    // frame stops in the very frame it resumes, which is why the protection timer below still
    // holds its full two seconds.
    StepUntilPlaying(0.3);
    ASSERT_EQ(S().State(), GameState::Playing);
    EXPECT_FALSE(S().craft->crashed);
    EXPECT_EQ(S().craft->acceleration, 0.75f);
    EXPECT_EQ(S().craft->invincibleTimer, 2.0f);
    EXPECT_TRUE(S().Music().isPlaying());
    EXPECT_EQ(EngineEvents("Revived"), 1);
    EXPECT_EQ(launch.fakes.engineAnalytics->events.back().data.at("score"),
              Platform::AnalyticsValue(static_cast<int>(distance)));

    S().Step();
    EXPECT_GT(S().Distance(), distance) << "the run goes on from where it stopped";
    EXPECT_EQ(S().level->currentSectionIdx, section);
    // The continued run still counts as having broken the record. This is why the second crash
    // raises the count to two.
    EXPECT_TRUE(Game().brokenRecord);
    // Puts a wall in the craft's way, so the next frame is a hit. The protected craft survives it
    // with a flash.
    Engine::GameObject* wall = S().WallAhead();
    S().Step();
    EXPECT_FALSE(S().craft->crashed);
    EXPECT_TRUE(S().CoverShown()) << "a protected hit flashes the screen";
    S().StepSeconds(1.4);
    EXPECT_EQ(S().State(), GameState::Playing) << "protected for two seconds";
    // Together with the 1.4 s and the two single frames this is just over two seconds. The wall is
    // still there, so the first contact after the protection ends is a crash.
    S().StepSeconds(0.6);
    EXPECT_EQ(S().State(), GameState::Dead) << "the protection has run out";
    Engine::Object::Destroy(wall);
    EXPECT_EQ(HighScoresAchieved(), 2) << "each crash of a record-setting run counts";
    EXPECT_EQ(EngineEvents("game_over"), 2);
}

TEST_F(GameManagerRunEnd, WithNoVideoReadyTheContinueButtonOnlyLogs) {
    S().Launch();
    launch.StartBackEnd();
    S().StartRun();
    S().Crash();
    S().StepSeconds(1.6);
    Game().ContinueWithAdvert();
    EXPECT_TRUE(log.Contains("show video mode= Disabled"));
    EXPECT_TRUE(launch.fakes.ads->showRequests.empty());
    // Longer than the three-second countdown, so a continue that had started by mistake would be
    // visible as a running game by now.
    S().StepSeconds(3.5);
    EXPECT_EQ(S().State(), GameState::Dead);
    EXPECT_FALSE(S().CountingDown());
}

TEST_F(GameManagerRunEnd, ACrashInTheFirstPointFourSecondsLetsBothFadesWriteTheCover) {
    S().Launch();
    Game().ChooseDifficulty();
    S().difficulty->MediumPressed();
    StepUntilPlaying();
    ASSERT_EQ(S().State(), GameState::Playing);
    S().StepSeconds(0.1);
    const float entryFadeAlpha = S().CoverAlpha();
    EXPECT_LT(entryFadeAlpha, 0.9f);

    S().Crash();  // 0.12 s into the run
    ASSERT_EQ(S().State(), GameState::Dead);
    // Keeps hold of the flash's tween, so it can later be shown that the end of the older fade did
    // not replace it in the controller.
    const std::shared_ptr<SimpleTween::Tween> flash = Game().fadeTween;
    EXPECT_TRUE(S().CoverShown());
    EXPECT_GT(S().CoverAlpha(), 0.95f) << "the flash covers the screen again";

    // The craft crashed about 0.12 s into the run, so this reaches 0.36 s, shortly before the
    // entry fade is due to end at 0.4 s.
    S().StepSeconds(0.24);
    EXPECT_TRUE(S().CoverShown());
    S().StepSeconds(0.06);  // the entry fade-out ends 0.4 s into the run
    EXPECT_FALSE(S().CoverShown()) << "the first fade to complete hides the cover";
    EXPECT_EQ(Game().fadeTween, flash);
    // Hiding the cover does not stop the flash. Its tween goes on writing the alpha of an object
    // that is no longer shown.
    const float flashAlpha = S().CoverAlpha();
    EXPECT_GT(flashAlpha, 0.0f) << "the flash still has most of its two seconds to go";

    // The flash began 0.3 s earlier and lasts two seconds, so it is over at 2.1 s. By then the 1.5
    // s delay of the game-over screen has passed as well.
    S().StepSeconds(1.8);
    EXPECT_FALSE(S().CoverShown());
    EXPECT_FLOAT_EQ(S().CoverAlpha(), 0.0f) << "the flash kept writing to the end";
    EXPECT_TRUE(FlowScene::Shown(S().restartMenu));
}

// --- menu actions ------------------------------------------------------------------------------

using GameManagerMenuActions = GameManagerTest;

std::string FileText(const std::filesystem::path& file) {
    // Read as binary, so that no line ending is translated and picture bytes can be compared
    // exactly. A file that cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(GameManagerMenuActions, ShareOnAPhoneSendsTheMessageAndWritesThePictureOnce) {
    const std::string link = "https://links.example/spiralrun?from=remote";
    Engine::Application::platform(Engine::RuntimePlatform::Android);
    S().Launch();
    launch.StartBackEnd({{RemoteSettingsManager::shareURLKey, link}});
    const std::filesystem::path picture = launch.folder() / "SharePicture.png";

    Game().SharePressed();
    EXPECT_TRUE(log.Contains(std::string("share message ") + shareText + link));
    ASSERT_EQ(launch.fakes.share->shared.size(), 1u);
    EXPECT_EQ(launch.fakes.share->shared[0].title, "Infinite Spiralrun 3D");
    EXPECT_EQ(launch.fakes.share->shared[0].text, shareText + link);
    EXPECT_EQ(launch.fakes.share->shared[0].files, std::vector<std::filesystem::path>{picture});
    ASSERT_TRUE(std::filesystem::exists(picture));
    EXPECT_EQ(FileText(picture).substr(0, 4), "\x89PNG");

    // A different but valid picture is put in place of the shared one. If its bytes are still
    // there after another share, the game used the existing file and did not write its own.
    const std::vector<std::uint8_t> other = std::make_shared<Engine::Texture2D>(2, 2)->EncodeToPNG();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the next share looks at it.
    std::ofstream(picture, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(other.data()), static_cast<std::streamsize>(other.size()));
    Game().SharePressed();
    EXPECT_EQ(FileText(picture), std::string(other.begin(), other.end()))
        << "an existing whole picture is never rewritten";
    EXPECT_EQ(launch.fakes.share->shared.size(), 2u);

    // An empty or broken one (a full disk under an older build) is no picture to send.
    std::ofstream(picture, std::ios::trunc) << "kept";
    Game().SharePressed();
    // An empty result means that the checker found no fault in the file, so the broken content was
    // replaced by a whole picture.
    EXPECT_EQ(Engine::Texture2D::CheckPngFile(picture), "") << "written again";
    EXPECT_EQ(launch.fakes.share->shared.size(), 3u);

    std::filesystem::remove(picture);
    Game().SharePressed();
    EXPECT_EQ(FileText(picture).substr(0, 4), "\x89PNG");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(GameManagerMenuActions, WithoutAUsablePictureTheMessageIsSharedAloneWithOneError) {
    struct Case {
        const char* what;
        bool texture;
        const char* name;
        bool unwritable = false;
    };
    for (const Case c : {Case{"no texture", false, ""}, Case{"a path for a name", true, "../SharePicture"},
                         Case{"a separator in the name", true, "a/b"},
                         Case{"a data folder that cannot take the picture", true, "SharePicture", true}}) {
        SCOPED_TRACE(c.what);
        log.Clear();
        Relaunch();
        Engine::Application::platform(Engine::RuntimePlatform::Android);
        // With an ordinary file where the folder should be, creating the picture below it fails on
        // the platforms the tests run on, without any change to permissions.
        if (c.unwritable) {  // a file where the data folder should be
            std::ofstream(launch.folder() / "blocked") << "x";
            Engine::Application::persistentDataPath(launch.folder() / "blocked");
        }
        if (c.texture) {
            // The texture's name becomes the file name, so a name with a separator could lead out
            // of the data folder. Such a name must be refused and not cleaned up.
            S().sharePicture->name = c.name;
        } else {
            Game().sharingTexture = nullptr;
        }
        Game().SharePressed();
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "share:"), 1);
        ASSERT_EQ(launch.fakes.share->shared.size(), 1u);
        // The back end is not started in this test, so the message goes out without a link and
        // without a file.
        EXPECT_EQ(launch.fakes.share->shared[0].text, shareText);
        EXPECT_TRUE(launch.fakes.share->shared[0].files.empty());
        // This is where the name "../SharePicture" would have put the picture, one level above the
        // launch folder.
        EXPECT_FALSE(std::filesystem::exists(launch.folder().parent_path() / "SharePicture.png"));
    }
}

TEST_F(GameManagerMenuActions, ShareReachesTheShareSheetOnPhonesAndDesktopsAndAddsNoLinkBeforeTheFetch) {
    struct Case {
        Engine::RuntimePlatform platform;
        std::size_t requests;
    };
    for (const Case c : {Case{Engine::RuntimePlatform::Linux, 1}, Case{Engine::RuntimePlatform::Windows, 1},
                         Case{Engine::RuntimePlatform::iOS, 1}}) {
        SCOPED_TRACE(std::string(Engine::Application::PlatformName(c.platform)));
        log.Clear();
        Relaunch();
        Engine::Application::platform(c.platform);
        Game().SharePressed();
        EXPECT_EQ(log.Count(Engine::LogLevel::Info, std::string("share message ") + shareText), 1);
        EXPECT_EQ(launch.fakes.share->shared.size(), c.requests);
        EXPECT_EQ(std::filesystem::exists(launch.folder() / "SharePicture.png"), c.requests > 0);
        if (c.requests > 0) {
            EXPECT_EQ(launch.fakes.share->shared[0].text, shareText) << "nothing appended before the fetch";
        }
        // Removed so that the existence check of the next round proves a file written in that
        // round.
        std::filesystem::remove(launch.folder() / "SharePicture.png");
    }
}

TEST_F(GameManagerMenuActions, TheControlsSwitchFlipsTheStoredModeTwiceBackAndLeavesTheRunAlone) {
    S().Launch();
    ASSERT_FALSE(S().controlsToggle->isOn());
    // The handler is called directly, as the widget would call it. It flips the stored value from
    // 0 to 1 and the next call flips it back, whatever the widget itself shows.
    Game().ControlsPressed();
    EXPECT_EQ(Tol::TolPlayerPrefs::GetInt(StorageKeys::controlsKey), 1);
    Game().ControlsPressed();
    EXPECT_EQ(Tol::TolPlayerPrefs::GetInt(StorageKeys::controlsKey), 0);
    EXPECT_FALSE(S().controlsToggle->isOn()) << "the widget shows its own state";

    S().StartRun();
    ASSERT_EQ(S().craft->inputMode, MobileInputMode::Touch);
    // The stored mode changes during the run, but the craft read its mode when the run started and
    // must not change steering under the player's hands.
    Game().ControlsPressed();
    S().Step();
    EXPECT_EQ(S().craft->inputMode, MobileInputMode::Touch) << "a run keeps its steering";
    Game().PauseGame();
    Game().QuitGame();
    S().StartRun();
    EXPECT_EQ(S().craft->inputMode, MobileInputMode::Accelerometer) << "the next run reads the new mode";
}

TEST_F(GameManagerMenuActions, StorePagesAndTheSocialPageOpenWhereThePlatformHasThem) {
    std::vector<std::string> opened;
    // Catches the addresses in a list instead of opening a browser. The lambda refers to a local
    // variable, so the opener has to be removed before the test returns.
    Engine::Application::SetUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    S().Launch();
    launch.StartBackEnd(
        {{RemoteSettingsManager::facebookPageURLKey, std::string("https://social.example/remote")}});
    struct Case {
        Engine::RuntimePlatform platform;
        std::vector<std::string> pages;
    };
    // The two phone platforms each lead to their own store page, while Linux has none and must
    // open nothing at all.
    for (const Case& c : {Case{Engine::RuntimePlatform::Android, {"https://play.example/studio"}},
                          Case{Engine::RuntimePlatform::iOS, {"https://apps.example/studio"}},
                          Case{Engine::RuntimePlatform::Linux, {}}}) {
        SCOPED_TRACE(std::string(Engine::Application::PlatformName(c.platform)));
        opened.clear();
        Engine::Application::platform(c.platform);
        Game().MoreGamesPressed();
        EXPECT_EQ(opened, c.pages);
    }
    opened.clear();
    // The platform is still Linux from the last round, so this also shows that the social page
    // does not depend on a phone. Its address is the one from the remote settings.
    Game().OnFacebookPressed();
    EXPECT_EQ(opened, std::vector<std::string>{"https://social.example/remote"});
    Engine::Application::SetUrlOpener({});
}

}  // namespace
}  // namespace Halvex::Spiralrun
