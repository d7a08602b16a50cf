#include "app/Game.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/EngineModules.h"
#include "app/HeadlessRunner.h"
#include "app/ReplayDriver.h"
#include "app/ReplaySubmission.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/StartupTrace.h"
#include "engine/reflect/SceneLoadError.h"
#include "engine/render/FrameLoop.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Application.h"
#include "engine/system/AtomicFile.h"
#include "engine/system/Prefs.h"
#include "game/content/ProductName.h"
#include "game/flow/GameManager.h"
#include "game/replay/ReplayStore.h"
#include "game/replay/RunRecorder.h"
#include "sdk/DeploymentSettings.h"
#include "sdk/PlatformServices.h"
#include "sdk/notifications/LocalNotificationsDesktop.h"

namespace App {

namespace {

// The scene played when --scene is not given; without its file the game says so and stops.
constexpr const char* startupScene = "Game";

}  // namespace

std::filesystem::path Game::FindAssets() {
    if (const char* overridden = std::getenv("SPIRALRUN_ASSETS_DIR");
        overridden != nullptr && *overridden != '\0') {
        return overridden;
    }
    std::error_code error;
    const auto exe = std::filesystem::canonical("/proc/self/exe", error);
    if (error) return {};
    for (const auto& candidate :
         {exe.parent_path() / SPIRALRUN_ASSETS_FROM_BINARY, exe.parent_path() / "assets"}) {
        if (std::filesystem::is_directory(candidate, error))
            return std::filesystem::weakly_canonical(candidate, error);
    }
    return {};
}

void Game::ApplyPlatformOptions() {
    using Engine::RuntimePlatform;
    if (options_.platform == "android") Engine::Application::platform(RuntimePlatform::Android);
    if (options_.platform == "ios") Engine::Application::platform(RuntimePlatform::iOS);
    if (!options_.dataDir.empty()) Engine::Application::persistentDataPath(options_.dataDir);
    // Asking for the folder makes it, or says once why it cannot; the game is played either way. A
    // folder that cannot even be looked at (no search permission, a link loop, a name too long) is no
    // more usable than a missing one.
    std::error_code error;
    dataFolderUsable_ = std::filesystem::is_directory(Engine::Application::persistentDataPath(), error);
    if (dataFolderUsable_) RemoveLeftovers();
}

// What killed games left half-written beside their files (theirs only: a live game's are kept).
void Game::RemoveLeftovers() {
    const std::filesystem::path data = Engine::Application::persistentDataPath();
    std::error_code error;
    std::size_t removed = Engine::AtomicFile::RemoveLeftovers(data);
    for (std::filesystem::directory_iterator entry(data, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        if (entry->is_directory(ignored) && !entry->is_symlink(ignored))
            removed += Engine::AtomicFile::RemoveLeftovers(entry->path());
    }
    if (const std::filesystem::path cache = Engine::Application::temporaryCachePath(); !cache.empty())
        removed += Engine::AtomicFile::RemoveLeftovers(cache);
    if (removed > 0)
        Engine::Log::Info("data folder: removed " + std::to_string(removed) +
                          " half-written files left by a killed game");
}

std::string Game::StartupScene() const {
    return options_.scene.empty() ? startupScene : options_.scene;
}

// The engine knows the game by the name the game gives it, in every launch.
Game::Game(Options options) : options_(std::move(options)) {
    Engine::Application::productName(Halvex::Spiralrun::productName);
}

Game::~Game() {
    Finish();
}

int Game::Run() {
    Engine::StartupTrace::Enable(options_.traceStartup);
    Engine::StartupTrace::Mark("program loaded, command line read");
    ApplyPlatformOptions();
#ifndef __EMSCRIPTEN__
    if (!options_.submit.empty()) {
        // A replay file of format 1 is read as this build's simulation, which the assets name.
        Engine::AssetDatabase::SetRoot(FindAssets());
        return ReplaySubmission::Run(options_);
    }
#endif
    if (options_.listNotifications) {
        return Platform::LocalNotificationsDesktop::PrintScheduled(Engine::Application::persistentDataPath(),
                                                                   std::cout);
    }
    const int failed = Start();
    const int code = failed != 0 ? failed : Play();
    if (modules_) modules_->EndingProcess();
    Finish();
    // The launch is timed from start to exit: what closing takes is part of the trace.
    Engine::StartupTrace::Mark("closed");
    return code;
}

int Game::Launch() {
    ApplyPlatformOptions();
    return Start();
}

int Game::Start() {
    launched_ = true;
    const std::filesystem::path assets = FindAssets();
    if (assets.empty()) {
        std::fprintf(
            stderr,
            "spiralrun: no assets beside the executable; set SPIRALRUN_ASSETS_DIR to the assets folder\n");
        return 1;
    }
    Engine::AssetDatabase::SetRoot(assets);
    UseServer();
    if (const int refused = LoadReplay(); refused != 0) return refused;
    ChooseCourse();
    const std::uint64_t seed = options_.seed.value_or(
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Engine::Random::InitState(seed);
    Platform::PlatformServices::Seed(seed);
    if (dataFolderUsable_) Engine::Prefs::Open(Engine::Application::persistentDataPath() / "prefs.sqlite3");
    Engine::StartupTrace::Mark("assets found, settings opened");
    runtime_ = std::make_unique<Engine::Runtime>();
    std::string problem;
    modules_ = EngineModules::Create(*runtime_, options_, problem);
    if (!modules_) {
        Engine::Log::ToTerminal("spiralrun: " + problem);
        return 1;
    }
    try {
        runtime_->Scenes().LoadSceneNow(StartupScene());
        Engine::StartupTrace::Mark("scene loaded");
    } catch (const Engine::SceneLoadError& error) {
        Engine::Log::ToTerminal(std::string("spiralrun: ") + error.what());
        return 1;
    }
    if (options_.autopilot) modules_->StartAutopilot(options_.daily ? "daily" : options_.difficulty);
    if (replay_) {
        replayDriver_ = std::make_unique<ReplayDriver>(replay_, !options_.headless);
        runtime_->AddModule(replayDriver_.get());
    }
    return 0;
}

int Game::LoadReplay() {
    if (options_.replay.empty()) return 0;
    std::string problem;
    std::optional<Halvex::Spiralrun::Replay> replay =
        Halvex::Spiralrun::ReplayStore::Read(options_.replay, problem);
    if (!replay) {
        Engine::Log::ToTerminal("spiralrun: replay " + options_.replay + ": " + problem);
        return 1;
    }
    replay_ = std::make_shared<const Halvex::Spiralrun::Replay>(std::move(*replay));
    return 0;
}

void Game::UseServer() {
    if (options_.server.empty()) return;
    std::string server = options_.server;
    while (server.ends_with('/')) server.pop_back();
    Platform::DeploymentSettings settings = Platform::DeploymentSettings::Current();
    settings.remoteConfigSource = server + "/v1/config";
    settings.runServer = server;
    Platform::DeploymentSettings::Use(std::move(settings));
}

void Game::ChooseCourse() {
    using Halvex::Spiralrun::Course;
    Course::LaunchSeed(options_.seed);
    // Without --seed, the runs of a replay's seeded course still ride that course.
    if (replay_ && replay_->course.kind == Course::Kind::Seeded) Course::LaunchSeed(replay_->course.seed);
    Halvex::Spiralrun::GameManager::StartDailyAtLaunch(options_.daily && !options_.autopilot);
    Halvex::Spiralrun::RunRecorder::AutopilotSteers(options_.autopilot);
}

void Game::Finish() {
    if (!launched_) return;
    launched_ = false;
    if (replayDriver_) runtime_->RemoveModule(replayDriver_.get());
    Platform::PlatformServices::FinishPendingWork();
    replayDriver_.reset();
    modules_.reset();
    runtime_.reset();
    // The next launch in this process chooses its own course.
    Halvex::Spiralrun::Course::LaunchSeed(std::nullopt);
    Halvex::Spiralrun::GameManager::StartDailyAtLaunch(false);
    Halvex::Spiralrun::RunRecorder::AutopilotSteers(false);
    if (!options_.server.empty()) Platform::DeploymentSettings::Forget();
    Engine::Prefs::Save();
    Engine::Prefs::Close();
}

int Game::Play() {
    if (options_.headless)
        return HeadlessRunner::Run(*runtime_, options_.seconds.value_or(60.0), replayDriver_.get());
    Engine::FrameLoopOptions loop;
    loop.frames = options_.screenshot.empty() ? 0 : options_.frames;
    loop.seconds = options_.seconds.value_or(0.0);
    loop.screenshot = options_.screenshot;
    // The window steps the game as the headless runner does, so every run replays step for step; a
    // counted screenshot, shown at once, is the same moment of the game on any machine.
    loop.fixedFrameSeconds = HeadlessRunner::frameSeconds;
    loop.paceFixedFrames = loop.frames == 0;
    const int code = Engine::FrameLoop::Run(*runtime_, loop);
    if (replayDriver_ && !replayDriver_->Matches()) {
        Engine::Log::ToTerminal("spiralrun: replay: " + replayDriver_->Mismatch());
        return 1;
    }
    return code;
}

}  // namespace App
