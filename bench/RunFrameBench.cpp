// Costs of a run in the game scene, headless: one simulated frame with a full tube, placing one
// piece, and the resident memory after one and after thirty simulated minutes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screen.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Application.h"
#include "engine/system/Prefs.h"
#include "engine/ui/UiModule.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerControl.h"
#include "game/settings/RunCourse.h"
#include "game/world/LevelManager.h"
#include "game/world/LevelSection.h"

namespace {

using Halvex::Spiralrun::GameManager;
using Halvex::Spiralrun::GameState;
using Halvex::Spiralrun::LevelManager;
using Halvex::Spiralrun::RunCourse;

constexpr double frameSeconds = 1.0 / 60.0;
constexpr long framesPerMinute = 60 * 60;

// The game scene loaded as the headless launch loads it, with a medium run under way. The craft
// cannot crash, so every timed frame is a frame of a run.
class RunWorld {
public:
    RunWorld() : render_(device_), audio_(Engine::AudioModule::Output::Headless) {
        Engine::Log::SetConsoleEnabled(false);
        dataDir_ = std::filesystem::temp_directory_path() / ("spiralrun-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dataDir_);
        Engine::Application::persistentDataPath(dataDir_);
        Engine::Prefs::Open(dataDir_ / "prefs.sqlite3");
        Engine::AssetDatabase::SetRoot(std::filesystem::path(SPIRALRUN_SOURCE_DIR) / "assets");
        Engine::Random::InitState(7);
        Engine::Screen::SetSize(1280, 720);
        runtime_.AddModule(&audio_);
        runtime_.AddModule(&render_);
        runtime_.AddModule(&ui_);
        runtime_.Scenes().LoadSceneNow("Game");
        Step(30);
        GameManager::instance->StartCourse(RunCourse::medium);
        for (int frame = 0; frame < 600 && GameManager::CurrentState() != GameState::Playing; ++frame)
            Step(1);
        GameManager::Player()->isInvincible = true;
    }
    ~RunWorld() {
        runtime_.RemoveModule(&ui_);
        runtime_.RemoveModule(&render_);
        runtime_.RemoveModule(&audio_);
        Engine::Prefs::Close();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
    RunWorld(const RunWorld&) = delete;
    RunWorld& operator=(const RunWorld&) = delete;

    void Step(long frames) {
        for (long i = 0; i < frames; ++i) runtime_.StepFrame(frameSeconds);
    }
    Engine::Runtime& runtime() { return runtime_; }
    [[nodiscard]] static bool Playing() { return GameManager::CurrentState() == GameState::Playing; }

private:
    std::filesystem::path dataDir_;
    Engine::Runtime runtime_;
    Engine::HeadlessDevice device_;
    Engine::RenderModule render_;
    Engine::AudioModule audio_;
    Engine::UiModule ui_;
};

// One world for the whole program: loading the scene per benchmark repetition would dominate. A
// local static, so it goes at exit before what it made while it was being built.
RunWorld& World() {
    static RunWorld world;
    return world;
}

int ObjectCount(const Engine::Transform& root) {
    int count = 1;
    for (int i = 0; i < root.childCount(); ++i) count += ObjectCount(*root.GetChild(i));
    return count;
}

double ResidentMegabytes() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void RunFrameFullTube(benchmark::State& state) {
    RunWorld& run = World();
    if (!RunWorld::Playing()) {
        state.SkipWithError("the run did not start");
        return;
    }
    const LevelManager* level = GameManager::LevelManager();
    double piecesPlaced = 0;
    for (auto _ : state) {
        run.runtime().StepFrame(frameSeconds);
        piecesPlaced += static_cast<double>(level->activeBlocks.size());
    }
    state.counters["tunnel_length"] = level->TunnelLength();
    // Section breaks let the tube run short for a while, so this is the mean over the timed frames.
    state.counters["mean_pieces"] = piecesPlaced / static_cast<double>(state.iterations());
    state.counters["playing"] = RunWorld::Playing() ? 1 : 0;
}
BENCHMARK(RunFrameFullTube)->Unit(benchmark::kMillisecond);

void InstantiatePiece(benchmark::State& state) {
    World();
    const LevelManager* level = GameManager::LevelManager();
    // The largest piece any section places: the costliest copy a frame can make.
    const Engine::Transform* largest = nullptr;
    for (const auto& section : level->sections) {
        if (!section || !section->blockPool) continue;
        for (int i = 0; i < section->blockPool->childCount(); ++i) {
            const Engine::Transform* candidate = section->blockPool->GetChild(i);
            if (largest == nullptr || ObjectCount(*candidate) > ObjectCount(*largest)) largest = candidate;
        }
    }
    if (largest == nullptr) {
        state.SkipWithError("no section has pieces");
        return;
    }
    const Engine::GameObject& piece = *largest->gameObject();
    for (auto _ : state) {
        Engine::GameObject* copy = Engine::Object::Instantiate(piece);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        Engine::Object::Destroy(copy);
        World().runtime().StepFrame(0.0);
        state.ResumeTiming();
    }
    state.counters["objects"] = ObjectCount(*piece.transform());
}
BENCHMARK(InstantiatePiece)->Unit(benchmark::kMicrosecond);

// Both sizes are taken in the same run; the growth between them is what a long session costs.
void ResidentMemoryOverThirtyMinutes(benchmark::State& state) {
    RunWorld& run = World();
    for (auto _ : state) {
        run.Step(framesPerMinute);
        const double afterOne = ResidentMegabytes();
        run.Step(29 * framesPerMinute);
        const double afterThirty = ResidentMegabytes();
        state.counters["rss_1min_MB"] = afterOne;
        state.counters["rss_30min_MB"] = afterThirty;
        state.counters["growth_percent"] = (afterThirty - afterOne) / afterOne * 100.0;
    }
    state.counters["playing"] = RunWorld::Playing() ? 1 : 0;
}
BENCHMARK(ResidentMemoryOverThirtyMinutes)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
