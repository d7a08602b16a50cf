/*
 * Drives a run from the menus to the crash and back through the states InMenus, Playing, Paused
 * and Dead. A start picks the course and fades a cover in; only then are the craft reset, the
 * level seeded and the recording begun. During play, run steps feed the recorder and the ghost's
 * gap, while frames watch the record and the keys. After a crash, a revive carries the same
 * recording on, and a return to the menus closes it. Flags for starting and leaving cover the
 * fades, during which the state has not changed yet.
 */
#include "game/flow/GameManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/Random.h"
#include "engine/core/RefCodec.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/AssetCodec.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Application.h"
#include "engine/system/InputGates.h"
#include "engine/system/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundManager.h"
#include "game/flow/RunStatistics.h"
#include "game/player/CameraShake.h"
#include "game/player/GameStateQuery.h"
#include "game/player/PlayerControl.h"
#include "game/replay/DailyCourse.h"
#include "game/replay/GhostCraft.h"
#include "game/replay/ReplayStore.h"
#include "game/replay/RunUpload.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FirebaseInitializor.h"
#include "game/services/GoogleInAppReview.h"
#include "game/services/MaxAdsManager.h"
#include "game/services/RemoteNotificationsController.h"
#include "game/services/RemoteSettingsManager.h"
#include "game/services/TolController.h"
#include "game/services/TolGameCenter.h"
#include "game/settings/KeyBindings.h"
#include "game/settings/PlayerSettings.h"
#include "game/settings/RunCourse.h"
#include "game/settings/RunRecord.h"
#include "game/settings/StorageKeys.h"
#include "game/tween/SimpleTweener.h"
#include "game/ui/BackKeyStack.h"
#include "game/ui/DifficultyPanel.h"
#include "game/ui/HUD.h"
#include "game/ui/InfoPopup.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/MenuSystem.h"
#include "game/world/LevelManager.h"
#include "game/world/SectionBreak.h"
#include "sdk/DeploymentSettings.h"
#include "sdk/PlatformServices.h"
#include "sdk/share/ShareSheetService.h"

namespace Halvex::Spiralrun {

using Direction = MenuScreen::TransitionDirection;

// Set in OnCreate. Player, LevelManager, MenuSystem and CourseLabel test it and answer without a
// manager; CurrentState, AdvertMode, ShowInfo and OnGameOver use it untested, so they may be
// called only once a manager exists.
Engine::Ref<GameManager> GameManager::instance;

namespace {
// Read at the end of OnStart, so it has to be set before the manager starts.
bool startDailyAtLaunch = false;
}  // namespace

ENGINE_DEFINE_COMPONENT(GameManager)

void GameManager::Describe(Engine::TypeBuilder<GameManager>& type) {
    type.Name("Halvex.Spiralrun.GameManager")
        .Field("advertMode", &GameManager::advertMode)
        .Field("controlsToggle", &GameManager::controlsToggle)
        .Field("sharingTexture", &GameManager::sharingTexture)
        .Field("continueVideoButton", &GameManager::continueVideoButton)
        .Field("leadersButton", &GameManager::leadersButton)
        .Field("facebookButton", &GameManager::facebookButton)
        .Field("moreGamesButton", &GameManager::moreGamesButton)
        .Field("christmasButton", &GameManager::christmasButton)
        .Field("chooseDifficultyPanel", &GameManager::chooseDifficultyPanel)
        .Field("soundToggle", &GameManager::soundToggle)
        .Method("SharePressed", &GameManager::SharePressed);
}

// --- statics -----------------------------------------------------------------------------------

PlayerControl* GameManager::Player() {
    return instance ? instance->player.Get() : nullptr;
}

Spiralrun::LevelManager* GameManager::LevelManager() {
    return instance ? instance->levelManager.Get() : nullptr;
}

Spiralrun::MenuSystem* GameManager::MenuSystem() {
    return instance ? instance->menuSystem.Get() : nullptr;
}

GameState GameManager::CurrentState() {
    return instance->state;
}

AdvertMode GameManager::AdvertMode() {
    return instance->advertMode;
}

float GameManager::RecordDistance() {
    return RunRecord::Distance();
}

void GameManager::RecordDistance(float value) {
    RunRecord::Distance(value);
}

int GameManager::GetNumberOfHighScoresAchieved() {
    return Engine::Prefs::GetInt(highScoreAchievedCountKey, 0);
}

void GameManager::ShowInfo(const std::string& msg) {
    instance->infoPopup->ShowMessage(msg, 2, 0.3f);
}

// Jumps the cover to the flash's alpha and lets ScreenFaderFadeOut clear it. What the limiter
// counts is the rise in alpha: a flash over a cover that is already nearly opaque changes little,
// and one that rises by less than flashRiseCounted shows without asking the limiter. With reduced
// flashing both the alpha and the fade time are capped.
void GameManager::FlashScreen(float fadeTime, bool always) {
    GameManager& self = instance.Require();
    Engine::CanvasGroup& cover = *self.screenFade;
    // An inactive cover is not drawn, so whatever alpha it still holds counts as 0.
    const float shownAlpha = cover.gameObject()->activeSelf() ? cover.alpha : 0.0f;
    const bool reduced = PlayerSettings::ReduceFlashing();
    // The larger of the two, so that a reduced flash during a fade never makes a more opaque cover
    // suddenly clearer.
    const float flashAlpha = reduced ? std::max(shownAlpha, reducedFlashAlpha) : 1.0f;
    const bool counted = flashAlpha - shownAlpha >= flashRiseCounted;
    // The limiter is asked before `always` is looked at, so a crash flash is also put to it, yet
    // shows even when refused.
    if (counted && !self.flashLimiter.TryFlash(Engine::Time::realtimeAsDouble()) && !always) return;
    // Has to come before the fade-out, which does nothing while the cover is inactive.
    cover.gameObject()->SetActive(true);
    cover.alpha = flashAlpha;
    self.ScreenFaderFadeOut(reduced ? std::min(fadeTime, reducedFlashSeconds) : fadeTime);
}

void GameManager::OnGameOver() {
    instance->GameOver();
}

std::string GameManager::CourseLabel() {
    return instance ? instance->course.Label() : Course{}.Label();
}

void GameManager::StartDailyAtLaunch(bool start) {
    startDailyAtLaunch = start;
}

// --- settings ----------------------------------------------------------------------------------

void GameManager::IncrementHighScoreAchieved() {
    Engine::Prefs::AddInt(highScoreAchievedCountKey, 1);
}

bool GameManager::IsSoundEnabled() const {
    return PlayerSettings::SoundOn();
}

// Stored and saved by the settings, which the sound manager hears and mutes or unmutes its sources.
void GameManager::EnableSound(bool enable) {
    PlayerSettings::SoundOn(enable);
}

// --- hooks -------------------------------------------------------------------------------------

void GameManager::OnCreate() {
    // Subscribed before Initialize is called, so that an initialization finishing within that call
    // is still heard.
    FirebaseInitializor::OnInitialized.Add(this, &GameManager::OnInitalized);
    FirebaseInitializor::Initialize();
    instance = this;
    GameStateQuery::AnswerWith(&GameManager::CurrentState);
    RunControl::Serve(*this, *this);
    PlayerControl::OnProtectedHit.Add(this, &GameManager::OnProtectedHit);
    PlayerControl::OnCrashed.Add(this, &GameManager::OnCrashed);
    PlayerControl::OnRunStep.Add(this, &GameManager::OnRunStep);
    SectionBreak::OnSectionPassed.Add(this, &GameManager::OnSectionPassed);
    player = gameObject()->scene()->FindObjectOfType<PlayerControl>(true);
    levelManager = gameObject()->scene()->FindObjectOfType<Spiralrun::LevelManager>(true);
}

// Takes itself off the event so that it runs once, then sets the two buttons from the remote
// settings. OnStart sets the Facebook button again from what the settings say by then.
void GameManager::OnInitalized() {
    FirebaseInitializor::OnInitialized.Remove(this, &GameManager::OnInitalized);
    facebookButton->SetActive(RemoteSettingsManager::ShowFacebookButton());
    christmasButton->SetActive(RemoteSettingsManager::ShowChristmasButton());
}

void GameManager::OnStart() {
    leadersButton->SetActive(true);
    moreGamesButton->SetActive(false);
    menuSystem = gameObject()->scene()->FindObjectOfType<Spiralrun::MenuSystem>(true);
    mainMenu = menuSystem->GetScreen("MainMenu");
    pauseMenu = menuSystem->GetScreen("PauseMenu");
    restartMenu = menuSystem->GetScreen("RestartMenu");
    Engine::GameObject* cover = Engine::GameObject::Find("ScreenFade");
    if (cover == nullptr) throw Engine::NullReferenceError("no scene object named \"ScreenFade\"");
    screenFade = cover->GetComponent<Engine::CanvasGroup>();
    infoPopup = gameObject()->scene()->FindObjectOfType<InfoPopup>(true);
    // The first menu starts fully covered; the one-second fade-out in OnEnterStateMenus uncovers
    // it. The cover and the screens must therefore be found before that call.
    screenFade->alpha = 1;
    // Checked once, at the start: a video that becomes available later does not switch the mode
    // back on here. The continue button asks for itself in OnEnterStateDeath.
    if (!MaxAdsManager::IsRewardedVideoAvailable() && advertMode != Spiralrun::AdvertMode::Disabled) {
        advertMode = Spiralrun::AdvertMode::Disabled;
    }
    RunUpload::SendWaiting();
    OnEnterStateMenus();
    // Shown without notifying: the toggles' own change actions flip the stored settings.
    controlsToggle->SetIsOnWithoutNotify(PlayerSettings::TiltSteering());
    soundToggle->SetIsOnWithoutNotify(PlayerSettings::SoundOn());
    EnableSound(soundToggle->isOn());
    facebookButton->SetActive(RemoteSettingsManager::ShowFacebookButton());
    KeyBindings::Apply();
    // Last, because a start needs the screens, the cover and the settings above. Its fade-in
    // replaces the fade-out that OnEnterStateMenus has just begun.
    if (startDailyAtLaunch) StartCourse(RunCourse::daily);
}

// Reached at start-up, from the fade of OnShowMainMenu and straight from QuitGame. EndCourse finds
// no run to keep at start-up; otherwise it closes the run just left.
void GameManager::OnEnterStateMenus() {
    EndCourse();
    leavingForMenus = false;
    menuSystem->ShowScreen(mainMenu.Get(), 0.5f, nullptr);
    levelManager->Reset();
    state = GameState::InMenus;
    Halvex::SoundManager::PlayMusic("IntroLoop");
    ScreenFaderFadeOut(1);
}

// TrackRecord goes first so that the record copied into the statistics below already includes this
// frame's distance.
void GameManager::OnUpdate() {
    TrackRecord();
    HandleBackKey();
    HandlePauseKey();
    RunStatistics::Instance().distance = levelManager->TotalDistance();
    RunStatistics::Instance().record = RecordDistance();
    ShowGhostGap();
    // A tilt run has no touches to keep a phone awake; menus and a pause let it sleep.
    Engine::Application::KeepScreenOn(state == GameState::Playing);
}

// Outside play the HUD is given no gap, but ghostGap keeps its value, so the display returns after
// a pause without waiting for a new reading.
void GameManager::ShowGhostGap() {
    Spiralrun::HUD* hud = menuSystem->HUD();
    if (hud == nullptr) return;
    hud->ShowGhostGap(state == GameState::Playing ? ghostGap : std::nullopt);
}

// A replay is evidence of a run, not a run: it never sets a record.
void GameManager::TrackRecord() {
    // targetDistance is the record as it stood when the run began, not the one rewritten below.
    // With 500 stored, 500.5 shows the popup once, and each later frame only stores the new
    // distance. Written as a negated less-than, the test also turns away a distance that is not a
    // number.
    if (replayed || state != GameState::Playing || !(targetDistance < levelManager->TotalDistance())) return;
    if (!brokenRecord) {
        infoPopup->ShowMessage("NEW RECORD!", 2, 0.3f);
        Hud().OnNewRecord();
        brokenRecord = true;
    }
    RecordDistance(levelManager->TotalDistance());
}

// The back key's meaning follows the state: leave the app or the difficulty panel, pause, resume,
// or give up a dead run. Offer is reached only on a frame where Escape went down, since it comes
// second in the condition.
void GameManager::HandleBackKey() {
    // A dialog, popup or panel over the game takes the back key for itself, as a phone's dialog does.
    if (!Engine::Input::GetKeyDown(Engine::Key::Escape) || BackKeyStack::Offer()) return;
    switch (state) {
        case GameState::InMenus:
            // The state stays InMenus while the cover fades in for a new run; without this test,
            // back would quit the app in the middle of a start.
            if (startingRun) break;
            if (!chooseDifficultyPanel->activeSelf()) {
                // A page cannot close its tab: in a browser the main menu keeps the back key to itself.
                if (Engine::Application::platform() != Engine::RuntimePlatform::WebGL)
                    Engine::Application::Quit();
            } else {
                Difficulty().OnBackKey();
            }
            break;
        case GameState::Playing:
            if (!pauseMenu->isActiveAndEnabled()) PauseGame();
            break;
        case GameState::Paused:
            // The state remains Paused during the resume countdown, so the hidden pause menu is
            // what tells that a resume is already under way.
            if (pauseMenu->isActiveAndEnabled()) ResumeGame();
            break;
        case GameState::Dead:
            LeaveDeadRun();
            break;
    }
}

// Back also lands here while a revive counts down, because the state is still Dead then. The timer
// must be stopped before leaving, since its completion would set the state to Playing on the way
// to the menus.
void GameManager::LeaveDeadRun() {
    if (Hud().IsCountDownTimerOn()) {
        Hud().StopCountDownTimer();
        Hud().Hide();
    }
    OnShowMainMenu();
}

void GameManager::HandlePauseKey() {
    // Escape is the back key as well, which pauses and resumes by itself.
    if (Engine::Input::GetKeyDown(Engine::Key::Escape) || !KeyBindings::PauseKeyDown()) return;
    // Unlike the back key, this key is not offered to an open panel; it is simply ignored until
    // the panel has closed.
    if (BackKeyStack::AnyOpen()) return;
    if (state == GameState::Playing && !pauseMenu->isActiveAndEnabled()) {
        PauseGame();
    } else if (state == GameState::Paused && pauseMenu->isActiveAndEnabled()) {
        ResumeGame();
    }
}

// Losing the focus pauses, but gaining it back does not resume: the player does that from the
// pause menu, with its countdown.
void GameManager::OnApplicationFocus(bool focused) {
    if (!focused && state == GameState::Playing) PauseGame();
}

void GameManager::OnDestroy() {
    // No OnUpdate follows to let the screen sleep again, so a manager destroyed during play has to
    // release it here.
    Engine::Application::KeepScreenOn(false);
    RemoteNotificationsController::Unregister();
    RunControl::Withdraw(*this);
    // Needed when the manager goes before initialization has finished; otherwise OnInitalized has
    // already removed itself. Like the removals below, it keeps an event from calling a destroyed
    // manager.
    FirebaseInitializor::OnInitialized.Remove(this, &GameManager::OnInitalized);
    PlayerControl::OnProtectedHit.Remove(this, &GameManager::OnProtectedHit);
    PlayerControl::OnCrashed.Remove(this, &GameManager::OnCrashed);
    PlayerControl::OnRunStep.Remove(this, &GameManager::OnRunStep);
    SectionBreak::OnSectionPassed.Remove(this, &GameManager::OnSectionPassed);
    // A launch that ends mid-run still keeps that run when it is the course's best.
    EndCourse();
}

HUD& GameManager::Hud() const {
    return menuSystem->hud.Require();
}

MainMenu& GameManager::MainMenuScreen() const {
    auto* menu = dynamic_cast<MainMenu*>(mainMenu.Get());
    // The cast gives null both for an empty reference and for a screen of another class, so one
    // test covers both.
    if (menu == nullptr) throw Engine::NullReferenceError("the \"MainMenu\" screen is no MainMenu");
    return *menu;
}

DifficultyPanel& GameManager::Difficulty() const {
    auto* panel = chooseDifficultyPanel->GetComponent<DifficultyPanel>();
    if (panel == nullptr)
        throw Engine::NullReferenceError(chooseDifficultyPanel->Path() + " has no DifficultyPanel");
    return *panel;
}

// --- what the craft and the tube announce ------------------------------------------------------

void GameManager::OnProtectedHit() {
    FlashScreen(PlayerControl::protectedFlash);
}

void GameManager::OnCrashed() {
    FlashScreen(PlayerControl::crashFlash, true);
    GameOver();
}

void GameManager::OnSectionPassed(const std::string& message) {
    // A section with an empty message passes without a popup but is counted all the same.
    if (!message.empty()) ShowInfo(message);
    ++RunStatistics::Instance().sectionsPassed;
}

void GameManager::OnRunStep(float /*steer*/) {
    // The step is recorded before the ghost is asked, so the gap is looked up with the recorder's
    // count after this step.
    recorder.Step(player.Require(), levelManager->TotalDistance());
    // Taken at the step, where the best run's track was taken too: a frame's scroll later it would
    // read a frame's distance ahead.
    const GhostCraft* ghost = GhostCraft::instance.Get();
    if (ghost == nullptr || !ghost->Riding()) {
        ghostGap.reset();
        return;
    }
    // The gap holds between the steps it is taken at.
    if (const std::optional<float> gap = ghost->Gap(recorder.Steps(), levelManager->TotalDistance()))
        ghostGap = gap;
}

// --- run lifecycle -----------------------------------------------------------------------------

// The panel's opening plays the button's sound and puts the menus away.
void GameManager::ChooseDifficulty() {
    Difficulty().Open();
}

// The daily course is built here and marked as chosen, which keeps StartGame from replacing it
// through ChooseCourse. For the daily label SpeedFactorOf falls through to the medium factor, the
// same one the course is built with.
void GameManager::StartCourse(const std::string& label) {
    RunCourse::Choose(label);
    if (label == RunCourse::daily) {
        course = Course::Daily(DailyCourse::Today(), mediumFactor);
        courseChosen = true;
    }
    StartGame(SpeedFactorOf(label));
}

float GameManager::SpeedFactorOf(const std::string& label) {
    if (label == RunCourse::easy) return easyFactor;
    if (label == RunCourse::hard) return hardFactor;
    return mediumFactor;
}

// courseChosen holds for a single start: it is cleared here, so the next start builds a new course
// unless StartCourse or PlayReplay sets it again.
void GameManager::StartGame(float speedMultiplier) {
    if (!courseChosen) ChooseCourse(speedMultiplier);
    courseChosen = false;
    chooseDifficultyPanel->SetActive(false);
    if (PlayerControl* craft = player.Get()) {
        craft->speedFactor = speedMultiplier;
    }
    OnStartGamePressed();
}

// The replay must not be null, as its course is read at once. It is stored before StartGame
// because the later steps test `replayed` to leave out analytics, the ghost and the record.
void GameManager::PlayReplay(std::shared_ptr<const Replay> replay) {
    replayed = std::move(replay);
    course = replayed->course;
    RunCourse::Choose(course.Label());
    courseChosen = true;
    // The recorder runs during a replay too, and its step count is the index into the stored
    // steering. With three stored steps, counts 0, 1 and 2 read steer[0] to steer[2]; from 3 on
    // the craft steers straight with 0.
    player->replaySteer = [this] {
        const std::size_t step = recorder.Steps();
        return step < replayed->Steps() ? PlayerControl::SteerFromCode(replayed->steer[step]) : 0.0f;
    };
    StartGame(course.speedFactor);
}

// The comparison is exact, so a factor has to be the very constant, as SpeedFactorOf returns it,
// to be named easy or hard; any other value is called medium.
std::string GameManager::DifficultyName(float speedMultiplier) const {
    if (speedMultiplier == easyFactor) return "easy";
    if (speedMultiplier == hardFactor) return "hard";
    return "medium";
}

void GameManager::ChooseCourse(float speedMultiplier) {
    // Starting from an empty Course drops the kind, seed and date of the one before.
    course = Course{};
    course.difficulty = DifficultyName(speedMultiplier);
    course.speedFactor = speedMultiplier;
    if (const std::optional<std::uint64_t> seed = Course::LaunchSeed()) {
        course.kind = Course::Kind::Seeded;
        course.seed = *seed;
    }
}

// Runs after player->Reset, which would otherwise overwrite a replay's starting state, and before
// levelManager->StartGame, so that the level starts from the seed.
void GameManager::BeginCourse() {
    // Nothing left over from before may reach the run: the camera's shake moves where the tube
    // starts, the step grid's phase moves every step.
    if (Engine::Camera* camera = Engine::Camera::main()) {
        if (auto* shake = camera->GetComponent<CameraShake>()) shake->Stop();
    }
    Engine::Time::RestartFixedSteps();
    // A Free course draws a new seed at each start; the other kinds keep the one they came with,
    // so their layout can be repeated.
    if (course.kind == Course::Kind::Free)
        course.seed = static_cast<std::uint64_t>(Engine::Random::Range(0, std::numeric_limits<int>::max()));
    levelManager->SeedCourse(course.LayoutSeed());
    // Only the height and the invincibility left are taken from the replay; x and z stay as they
    // are. This precedes recorder.Begin, which is handed the craft in its starting state.
    if (replayed) {
        Engine::Transform* craft = player->transform();
        craft->localPosition(
            {craft->localPosition().x, replayed->startCraftHeight, craft->localPosition().z});
        player->invincibleTimer = replayed->startInvincibleTimer;
    }
    recorder.Begin(course, player.Require());
    ghostGap.reset();
    // Any earlier ghost is stopped first. A new one rides only when the course keeps a best run,
    // this is no replay and a stored run could be loaded.
    if (GhostCraft* ghost = GhostCraft::instance.Get()) {
        ghost->Stop();
        if (course.KeepsBestRun() && !replayed) {
            if (std::optional<Replay> best = ReplayStore::Load(course))
                ghost->Ride(std::make_shared<const Replay>(std::move(*best)));
        }
    }
    Hud().ShowCourse(course.kind == Course::Kind::Daily ? course.date : std::string());
}

// The recording is finished here and not in GameOver, because a revive may still continue the run
// after a crash. With no run to finish, the ghost is stopped and nothing is stored.
void GameManager::EndCourse() {
    if (GhostCraft* ghost = GhostCraft::instance.Get()) ghost->Stop();
    const std::optional<Replay> run = recorder.Finish();
    // A replay's own run is the kept one again, never a new best, and the server has it already.
    if (!run || replayed) return;
    ReplayStore::KeepIfBest(*run);
    RunUpload::Offer(*run);
}

void GameManager::OnStartGamePressed() {
    Halvex::SoundManager::PlaySfx("ButtonPress");
    menuSystem->ExitAll(0.5f, nullptr);
    if (PlayerControl* craft = player.Get()) {
        // Read at each start, so a change of the steering setting takes effect with the next run.
        craft->inputMode =
            PlayerSettings::TiltSteering() ? MobileInputMode::Accelerometer : MobileInputMode::Touch;
    }
    if (!replayed) AnalyticsManager::LogGameStartEvent(PlayerSettings::Theme());
    // Stays set until OnEnterStateGame, which runs when the cover is fully in 0.8 seconds later,
    // so the player does not see the craft and the tube being reset.
    startingRun = true;
    ScreenFaderFadeIn(0.8f, [this] { OnEnterStateGame(); });
}

void GameManager::OnEnterStateGame() {
    startingRun = false;
    Hud().Show();
    player->Reset();
    targetDistance = RecordDistance();
    // With no record yet there is nothing to beat: the popup is skipped, although TrackRecord
    // still stores the distance and KeepTheRunsRecord still counts the run as a high score.
    brokenRecord = targetDistance == 0;
    BeginCourse();
    levelManager->StartGame();
    state = GameState::Playing;
    RunCourse::Begin(recorder.Id().Text());
    ++RunStatistics::Instance().runsStarted;
    // The theme's stored value defaults to 1, so a player who never touched it hears the seasonal
    // music whenever the remote setting allows it.
    const bool seasonal = RemoteSettingsManager::ShowChristmasButton() &&
                          Engine::Prefs::GetInt(StorageKeys::christmasThemeEnabledKey, 1) == 1;
    Halvex::SoundManager::PlayMusic(seasonal ? "JingleBells" : "GameLoop");
    ScreenFaderFadeOut(0.4f);
}

void GameManager::PauseGame() {
    if (state != GameState::Playing || Hud().IsCountDownTimerOn()) return;
    Engine::Time::timeScale(0);
    state = GameState::Paused;
    Halvex::SoundManager::PlaySfx("Pause");
    Halvex::SoundManager::PauseMusic(0.5f);
    pauseMenu->Show(0.3f, Direction::Forward, nullptr);
}

// Play goes on only when the countdown ends: until then the state is Paused and the time scale 0,
// so the countdown must not depend on scaled time.
void GameManager::ResumeGame() {
    Hud().ShowCountDownTimer([this] {
        state = GameState::Playing;
        Engine::Time::timeScale(1);
        Halvex::SoundManager::PlaySfx("Pause");
        Halvex::SoundManager::UnpauseMusic();
    });
    pauseMenu->Hide(0.3f, Direction::Back, nullptr);
}

// Goes to the menus without GameOver, so the crash and high-score counts stay as they are. The
// record needs no extra step because TrackRecord stored it during play, and OnEnterStateMenus
// closes the recording.
void GameManager::QuitGame() {
    Engine::Time::timeScale(1);
    Halvex::SoundManager::PlaySfx("Pause");
    Halvex::SoundManager::UnpauseMusic();
    pauseMenu->Hide(0.01f, Direction::Back, nullptr);
    state = GameState::Dead;
    Hud().Hide();
    menuSystem->ShowScreen(restartMenu.Get(), 0.01f, nullptr);
    OnEnterStateMenus();
}

void GameManager::GameOver() {
    const float distance = levelManager->TotalDistance();
    // Kept for OnEnterStateDeath, which runs 1.5 seconds later. If the player presses back at
    // once, the 0.8-second fade ends first and the level has been reset by then.
    endedRunDistance = distance;
    if (!replayed) KeepTheRunsRecord(distance);
    state = GameState::Dead;
    ++RunStatistics::Instance().crashes;
    Hud().Hide();
    Halvex::SoundManager::PauseMusic(0.2f);
    if (!replayed) AnalyticsManager::LogGameEndEvent();
    Invoke(&GameManager::OnEnterStateDeath, 1.5f);
}

void GameManager::KeepTheRunsRecord(float distance) {
    // Catches the distance covered since TrackRecord last ran.
    if (distance > RecordDistance()) RecordDistance(distance);
    if (brokenRecord) IncrementHighScoreAchieved();
    // The game over is where a killed process would lose the run's record and its count.
    Engine::Prefs::Save();
    // Asks at every tenth high score: 10, 20 and so on. Testing brokenRecord as well keeps a run
    // without a record from asking again while the count still stands at 10.
    if (brokenRecord && GetNumberOfHighScoresAchieved() % 10 == 0) {
        Engine::Log::Info("show app rate");
        GoogleInAppReview::Initialize();
    }
}

void GameManager::OnEnterStateDeath() {
    // Sent before the test below, so the score counts even when the player has already left. The
    // cast drops the fraction: 812.9 is sent as 812.
    if (!replayed) Tol::TolController::UpdateLevelScore(static_cast<int>(endedRunDistance));
    // Back pressed before this: the player is on the way to (or in) the menus already.
    if (state != GameState::Dead || leavingForMenus) return;
    menuSystem->ShowScreen(restartMenu.Get(), 0.5f, nullptr);
    continueVideoButton->SetActive(MaxAdsManager::IsRewardedVideoAvailable());
}

void GameManager::ContinueWithAdvert() {
    Engine::Log::Info(std::string("show video mode= ") +
                      Engine::FieldCodec<Spiralrun::AdvertMode>::Dump(advertMode).get<std::string>());
    MaxAdsManager::ShowRewardedVideo([this] { Revive(); });
}

void GameManager::Revive() {
    // The video may end after the player has chosen the menus; the run must not come back then.
    if (state != GameState::Dead || leavingForMenus) return;
    menuSystem->ExitAll(0.5f, nullptr);
    Hud().Show();
    Hud().ShowCountDownTimer([this] {
        // As in BeginCourse, the step grid starts afresh, so the length of the countdown does not
        // shift the steps of the continued recording.
        Engine::Time::RestartFixedSteps();
        recorder.Continue();
        player->Revive();
        Halvex::SoundManager::UnpauseMusic();
        state = GameState::Playing;
        if (!replayed) AnalyticsManager::LogReviveEvent(static_cast<int>(levelManager->TotalDistance()));
    });
}

void GameManager::OnRewardedVideoComplete(bool success) {
    if (success) Revive();
}

void GameManager::OnShowMainMenu() {
    // The state stays Dead until the fade has finished, so this flag is what stops a late
    // OnEnterStateDeath or Revive in the meantime.
    leavingForMenus = true;
    Halvex::SoundManager::PlaySfx("ButtonPress");
    menuSystem->ExitAll(0.5f, nullptr);
    ScreenFaderFadeIn(0.8f, [this] { OnEnterStateMenus(); });
}

// --- screen fader ------------------------------------------------------------------------------

void GameManager::ScreenFaderFadeIn(float time, SimpleTween::Callback onCompletedCB) {
    // A fade-out still running would pull the alpha down against this fade and switch the cover
    // off at its end.
    if (fadeTween) SimpleTween::SimpleTweener::RemoveTween(fadeTween);
    screenFade->gameObject()->SetActive(true);
    screenFade->alpha = 0;
    // The callbacks hold their own reference to the cover instead of the manager, so they do not
    // depend on the manager still being there.
    Engine::Ref<Engine::CanvasGroup> cover = screenFade;
    fadeTween = SimpleTween::SimpleTweener::AddTween<float>(
        [cover] { return cover->alpha; }, [cover](float a) { cover->alpha = a; }, 1.0f, time);
    fadeTween->OnCompleted(std::move(onCompletedCB));
}

// Starts from the alpha the cover has now, so it serves a full cover and a weak flash alike. At
// the end the cover is switched off, which later calls and FlashScreen read as nothing shown.
void GameManager::ScreenFaderFadeOut(float time) {
    if (!screenFade->gameObject()->activeSelf()) return;
    Engine::Ref<Engine::CanvasGroup> cover = screenFade;
    fadeTween = SimpleTween::SimpleTweener::AddTween<float>(
        [cover] { return cover->alpha; }, [cover](float a) { cover->alpha = a; }, 0.0f, time);
    fadeTween->OnCompleted([cover] {
        if (cover) cover->gameObject()->SetActive(false);
    });
}

// --- menu actions ------------------------------------------------------------------------------

std::string GameManager::ShareText() const {
    return "I have been playing geometry defying #Spiralrun. You can play it too for free " +
           RemoteSettingsManager::ShareURL();
}

// Phones and browsers open their share sheet; a desktop's keeps the picture, copies the text and
// says so.
void GameManager::SharePressed() {
    const std::string text = ShareText();
    Engine::Log::Info("share message " + text);
    Platform::ShareRequest request{"Infinite Spiralrun 3D", text, {}};
    // Without a picture the text is shared alone; SharePicture has logged the reason.
    if (auto picture = SharePicture()) request.files.push_back(*picture);
    Platform::PlatformServices::ShareSheet().Share(request);
    AnalyticsManager::LogShareEvent(
        std::string(Engine::Application::PlatformName(Engine::Application::platform())));
}

std::optional<std::filesystem::path> GameManager::SharePicture() const {
    if (!sharingTexture) {
        Engine::Log::Error("share: " + gameObject()->Path() +
                           " has no sharingTexture; the message goes without a picture");
        return std::nullopt;
    }
    const std::string fileName = sharingTexture->name + ".png";
    // The texture's name becomes part of a path: only a plain file name may.
    if (!Engine::InputGates::IsSafeFileName(fileName)) {
        Engine::Log::Error("share: the picture name '" + Engine::InputGates::PrintableForLog(fileName, 80) +
                           "' is not a safe file name; the message goes without a picture");
        return std::nullopt;
    }
    const std::filesystem::path path = Engine::Application::persistentDataPath() / fileName;
    // Written once and then reused, unless what is there is no whole picture (an empty file left by
    // an older build on a full disk).
    if (!std::filesystem::exists(path) || !Engine::Texture2D::CheckPngFile(path).empty()) {
        std::string problem;
        // A picture that could not be written (a full disk) is not attached as if it were there.
        if (!sharingTexture->WritePng(path, problem)) {
            Engine::Log::Error("share: " + problem);
            return std::nullopt;
        }
    }
    return path;
}

// The main menu's presses, where their work is.
void GameManager::LeaderboardsPressed() {
    MainMenuScreen().LeaderboardsPressed();
}

void GameManager::MoreGamesPressed() {
    MainMenuScreen().MoreGamesPressed();
}

void GameManager::OnFacebookPressed() {
    MainMenuScreen().OnFacebookPressed();
}

void GameManager::ControlsPressed() {
    MainMenuScreen().ControlsPressed();
}

void GameManager::OnSoundTogglePressed() {
    EnableSound(!soundToggle->isOn());
}

}  // namespace Halvex::Spiralrun
