#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "game/flow/AdvertMode.h"
#include "game/flow/FlashRateLimiter.h"
#include "game/player/GameState.h"
#include "game/replay/Course.h"
#include "game/replay/RunRecorder.h"
#include "game/settings/StorageKeys.h"
#include "game/tween/Tween.h"
#include "game/ui/RunControl.h"

namespace Engine {
class CanvasGroup;
class Texture2D;
class Toggle;
}  // namespace Engine

namespace Halvex::Spiralrun {

class DifficultyPanel;
class HUD;
class InfoPopup;
class LevelManager;
class MainMenu;
class MenuScreen;
class MenuSystem;
class PlayerControl;

// The hub of the game: owns the game state, wires the central components at start-up, runs the
// run's lifecycle (start, pause, resume, quit, game over, continue, back to the menus) for the
// screens that ask through RunControl, keeps the record and drives the screen fader.
class GameManager : public Engine::Component, public RunControl {
    ENGINE_COMPONENT(GameManager)
public:
    static void Describe(Engine::TypeBuilder<GameManager>& type);

    static Engine::Ref<GameManager> instance;
    static constexpr const char* soundToggleKey = StorageKeys::soundToggleKey;
    static constexpr const char* highScoreAchievedCountKey = StorageKeys::highScoreAchievedCountKey;
    static constexpr float easyFactor = 0.75f;
    static constexpr float mediumFactor = 1.0f;
    static constexpr float hardFactor = 1.25f;
    // A flash with reduced flashing on: the cover dims the view this far, briefly.
    static constexpr float reducedFlashAlpha = 0.35f;
    static constexpr float reducedFlashSeconds = 0.25f;
    // A flash that brightens the cover by less than this keeps one already showing going (a craft
    // scraping along a wall asks every physics step) and does not count against the rate limit.
    static constexpr float flashRiseCounted = 0.25f;

    Spiralrun::AdvertMode advertMode = Spiralrun::AdvertMode::WatchToContinue;
    Engine::Ref<Engine::Toggle> controlsToggle;
    std::shared_ptr<Engine::Texture2D> sharingTexture;
    Engine::Ref<Engine::GameObject> continueVideoButton;
    Engine::Ref<Engine::GameObject> leadersButton;
    Engine::Ref<Engine::GameObject> facebookButton;
    Engine::Ref<Engine::GameObject> moreGamesButton;
    Engine::Ref<Engine::GameObject> christmasButton;
    Engine::Ref<Engine::GameObject> chooseDifficultyPanel;
    Engine::Ref<Engine::Toggle> soundToggle;
    Spiralrun::GameState state = Spiralrun::GameState::InMenus;
    Engine::Ref<PlayerControl> player;
    Engine::Ref<Spiralrun::LevelManager> levelManager;
    Engine::Ref<Spiralrun::MenuSystem> menuSystem;
    Engine::Ref<MenuScreen> mainMenu;
    Engine::Ref<MenuScreen> pauseMenu;
    Engine::Ref<MenuScreen> restartMenu;
    Engine::Ref<InfoPopup> infoPopup;
    Engine::Ref<Engine::CanvasGroup> screenFade;
    std::shared_ptr<SimpleTween::Tween> fadeTween;
    float targetDistance = 0;
    bool brokenRecord = false;
    // The course of the run being played or about to start; recorded step by step.
    Course course;
    RunRecorder recorder;

    // Statics reaching the live controller.
    [[nodiscard]] static PlayerControl* Player();
    [[nodiscard]] static Spiralrun::LevelManager* LevelManager();
    [[nodiscard]] static Spiralrun::MenuSystem* MenuSystem();
    [[nodiscard]] static GameState CurrentState();
    [[nodiscard]] static Spiralrun::AdvertMode AdvertMode();
    [[nodiscard]] static float RecordDistance();
    static void RecordDistance(float value);
    [[nodiscard]] static int GetNumberOfHighScoresAchieved();
    static void ShowInfo(const std::string& msg);
    // Flashes the cover, fading over `fadeTime`. Repeated flashes are held to a safe rate; the one
    // that ends the run is `always` shown.
    static void FlashScreen(float fadeTime, bool always = false);
    static void OnGameOver();
    // "daily" in a daily run, else the difficulty's name: how a run's course is labelled.
    [[nodiscard]] static std::string CourseLabel();
    // A launch with --daily starts today's course as soon as the menus are up.
    static void StartDailyAtLaunch(bool start);

    void IncrementHighScoreAchieved();
    [[nodiscard]] bool IsSoundEnabled() const;
    void EnableSound(bool enable);
    void OnEnterStateMenus();
    void OnInitalized();

    // Run lifecycle.
    void ChooseDifficulty();
    // RunCourse's "easy", "medium" or "hard" at its speed, or "daily": today's course, the same for
    // every player, at medium speed.
    void StartCourse(const std::string& label) override;
    void StartGame(float speedMultiplier);
    void OnStartGamePressed();
    // Rides `replay`'s course again with its steering, step for step.
    void PlayReplay(std::shared_ptr<const Replay> replay);
    void OnEnterStateGame();
    void PauseGame() override;
    void ResumeGame() override;
    void QuitGame() override;
    void GameOver();
    void OnEnterStateDeath();
    void ContinueWithAdvert() override;
    void Revive();
    void OnRewardedVideoComplete(bool success);
    void OnShowMainMenu() override;
    void ScreenFaderFadeIn(float time, SimpleTween::Callback onCompletedCB);
    void ScreenFaderFadeOut(float time);

    // Menu actions.
    void SharePressed();
    void LeaderboardsPressed();
    void MoreGamesPressed();
    void OnFacebookPressed();
    void ControlsPressed();
    void OnSoundTogglePressed();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    // Kept from the crash: by the time the game-over screen opens the player may already have
    // gone back to the menus, where the tube's distance starts again from 0.
    float endedRunDistance = 0;
    FlashRateLimiter flashLimiter;
    // Set from the press that leaves a run for the menus until they are entered: a continue
    // granted meanwhile (a video closed behind the fade) must not bring the run back.
    bool leavingForMenus = false;
    // Set from a start press until the run is entered: the menus are closed by then, so the back
    // key has nothing to go back to and must never quit.
    bool startingRun = false;

    // What the craft and the tube announce.
    void OnProtectedHit();
    void OnCrashed();
    void OnSectionPassed(const std::string& message);
    void OnRunStep(float steer);
    // Ahead of or behind the ghost, on the HUD while one rides.
    void ShowGhostGap();
    // The course a press of a difficulty leads to: seeded in a --seed launch, else free.
    void ChooseCourse(float speedMultiplier);
    // Lays out the run's course, starts recording it and sends the ghost of its best run.
    void BeginCourse();
    // Keeps the run just ended when it is the course's best.
    void EndCourse();
    [[nodiscard]] std::string DifficultyName(float speedMultiplier) const;
    [[nodiscard]] static float SpeedFactorOf(const std::string& label);
    bool courseChosen = false;
    std::shared_ptr<const Replay> replayed;
    std::optional<float> ghostGap;  // metres ahead of the ghost, as of the latest step
    void TrackRecord();
    // The record, the count of records and the prompt they lead to, saved at a run's end.
    void KeepTheRunsRecord(float distance);
    void HandleBackKey();
    // The back key after a crash: a continue's countdown is cancelled and the run ends there.
    void LeaveDeadRun();
    void HandlePauseKey();
    [[nodiscard]] HUD& Hud() const;
    [[nodiscard]] DifficultyPanel& Difficulty() const;
    [[nodiscard]] MainMenu& MainMenuScreen() const;
    [[nodiscard]] std::string ShareText() const;
    // The picture's file, written on the first share; none when the scene gives no usable picture.
    [[nodiscard]] std::optional<std::filesystem::path> SharePicture() const;
};

}  // namespace Halvex::Spiralrun
