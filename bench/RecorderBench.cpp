// What recording every run costs: one RunRecorder step on the live craft of a launched game (the
// steering byte, the ghost's sample every tenth step, the state hash), and the replay file's bytes
// per minute of play, from a run the autopilot plays on the daily course (it steers all the time,
// so its steering changes far more often than a player's).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerControl.h"
#include "game/replay/ReplayCodec.h"
#include "game/replay/RunRecorder.h"
#include "game/world/LevelManager.h"
#include "tests/support/GameRunner.h"
#include "tests/support/LaunchFixture.h"

namespace {

using Halvex::Spiralrun::GameManager;
using Halvex::Spiralrun::GameState;

constexpr double playedMinutes = 3;

// A daily autopilot launch, played into its first run.
struct DailyLaunch {
    DailyLaunch() {
        Engine::Log::SetConsoleEnabled(false);
        App::Options options;
        options.headless = true;
        options.autopilot = true;
        options.daily = true;
        options.seed = 4;
        game = std::make_unique<Testing::GameRunner>(options);
        game->StepUntil([] { return GameManager::CurrentState() == GameState::Playing; }, 30);
    }
    Testing::LaunchFixture launch{Engine::RuntimePlatform::Linux, Testing::LaunchFixture::Services::Desktop};
    std::unique_ptr<Testing::GameRunner> game;
};

DailyLaunch& Launch() {
    static DailyLaunch launch;
    return launch;
}

void BM_RecorderStep(benchmark::State& state) {
    Launch();
    const Halvex::Spiralrun::PlayerControl& craft = *GameManager::Player();
    Halvex::Spiralrun::RunRecorder recorder;
    recorder.Begin(GameManager::instance->course, craft);
    float distance = 0;
    for (auto _ : state) {
        recorder.Step(craft, distance += 1.2f);
        benchmark::DoNotOptimize(recorder.StateHash());
        // An hour's worth at most, so the run's vector stays as long as a real run's.
        if (recorder.Steps() >= 180000) {
            state.PauseTiming();
            recorder.Begin(GameManager::instance->course, craft);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RecorderStep);

void BM_ReplayBytesPerMinute(benchmark::State& state) {
    DailyLaunch& launch = Launch();
    launch.game->StepSeconds(playedMinutes * 60);
    const std::optional<Halvex::Spiralrun::Replay> run = GameManager::instance->recorder.Finish();
    if (!run) {
        state.SkipWithError("no run was recorded");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = Halvex::Spiralrun::ReplayCodec::Encode(*run).size();
        benchmark::DoNotOptimize(bytes);
    }
    const double minutes = static_cast<double>(run->Steps()) * 0.02 / 60.0;
    state.counters["run_minutes"] = minutes;
    state.counters["bytes_per_minute"] = static_cast<double>(bytes) / minutes;
    state.counters["kb_per_hour"] = static_cast<double>(bytes) / minutes * 60.0 / 1024.0;
}
BENCHMARK(BM_ReplayBytesPerMinute)->Iterations(20);

}  // namespace
