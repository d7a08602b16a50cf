// A long session of the game scene, wired as the headless launch wires it, with the autopilot playing
// medium runs: its crashes, continues by video and returns to the menu are its own choices. Every
// simulated minute it samples resident memory, the engine's live objects and the scenes' objects and
// prints the curve. It fails when memory grows more than 5 % over minute 1, or when the mean object
// count of any ten minutes grows more than 5 % over that of the first ten: the tube's pieces make the
// counts swing by about a tenth from minute to minute, so one minute is no baseline for them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/RunStatistics.h"
#include "tests/support/GameRunner.h"
#include "tests/support/LaunchFixture.h"

namespace {

using Halvex::Spiralrun::GameManager;
using Halvex::Spiralrun::GameState;
using Halvex::Spiralrun::RunStatistics;

constexpr long framesPerMinute = static_cast<long>(60.0 / Testing::GameRunner::frameSeconds + 0.5);
constexpr int soakMinutes = 120;
constexpr double allowedGrowthPercent = 5.0;
constexpr std::size_t windowMinutes = 10;
// Longer than any run lasts: a session with no new run for this long has stopped playing.
constexpr int stallMinutes = 20;
constexpr unsigned long long soakSeed = 5;

struct Sample {
    double residentMegabytes = 0;
    double engineObjects = 0;
    double sceneObjects = 0;
};

// The launch of `spiralrun --headless --autopilot --difficulty medium` with the desktop services, in a
// data folder of its own, stepped by the caller.
class SoakSession {
public:
    SoakSession() {
        Engine::Log::SetConsoleEnabled(false);
        App::Options options;
        options.headless = true;
        options.autopilot = true;
        options.seed = soakSeed;
        try {
            game_ = std::make_unique<Testing::GameRunner>(options);
        } catch (const std::exception& error) {
            problem_ = error.what();
        }
    }

    [[nodiscard]] const std::string& Problem() const { return problem_; }

    // False once the game has asked to quit.
    bool PlayMinute() {
        for (long frame = 0; frame < framesPerMinute; ++frame) {
            if (game_->runtime().QuitRequested()) return false;
            game_->Step();
        }
        const int runs = RunStatistics::Instance().runsStarted;
        minutesWithoutARun_ = runs == runsAtMinute_ ? minutesWithoutARun_ + 1 : 0;
        runsAtMinute_ = runs;
        return true;
    }
    [[nodiscard]] bool Stalled() const { return minutesWithoutARun_ >= stallMinutes; }

    [[nodiscard]] Sample Take() {
        Sample sample;
        sample.residentMegabytes = ResidentMegabytes();
        sample.engineObjects = static_cast<double>(Engine::Object::LiveCount());
        for (const Engine::Scene* scene : game_->runtime().Scenes().RunningScenes()) {
            sample.sceneObjects += static_cast<double>(scene->ObjectCount());
        }
        return sample;
    }

private:
    static double ResidentMegabytes() {
        long pages = 0;
        long resident = 0;
        std::ifstream("/proc/self/statm") >> pages >> resident;
        return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    }

    Testing::LaunchFixture launch_{Engine::RuntimePlatform::Linux, Testing::LaunchFixture::Services::Desktop};
    std::unique_ptr<Testing::GameRunner> game_;
    std::string problem_;
    int runsAtMinute_ = 0;
    int minutesWithoutARun_ = 0;
};

double GrowthPercent(double value, double start) {
    return start > 0 ? (value - start) / start * 100.0 : 0.0;
}

// Means of one figure over consecutive spans of `windowMinutes`.
std::vector<double> WindowMeans(const std::vector<Sample>& curve, double Sample::*figure) {
    std::vector<double> means;
    for (std::size_t start = 0; start + windowMinutes <= curve.size(); start += windowMinutes) {
        double sum = 0;
        for (std::size_t i = start; i < start + windowMinutes; ++i) sum += curve[i].*figure;
        means.push_back(sum / static_cast<double>(windowMinutes));
    }
    return means;
}

double MaxWindowGrowthPercent(const std::vector<Sample>& curve, double Sample::*figure) {
    const std::vector<double> means = WindowMeans(curve, figure);
    double growth = 0;
    for (double mean : means) growth = std::max(growth, GrowthPercent(mean, means.front()));
    return growth;
}

// The largest growth of one figure over `baseline`.
double MaxGrowthPercent(const std::vector<Sample>& curve, double Sample::*figure, double baseline) {
    double growth = 0;
    for (const Sample& sample : curve) growth = std::max(growth, GrowthPercent(sample.*figure, baseline));
    return growth;
}

// One figure of the curve and the baseline its limit is judged against.
struct Figure {
    const char* name;
    double Sample::*member;
    bool judgedByWindows;
};

constexpr Figure figures[] = {{"rss_MB", &Sample::residentMegabytes, false},
                              {"engine_objects", &Sample::engineObjects, true},
                              {"scene_objects", &Sample::sceneObjects, true}};

void PrintMinute(int minute, const Sample& sample) {
    const RunStatistics& stats = RunStatistics::Instance();
    std::printf(
        "soak minute %3d: rss %7.1f MB  engine objects %7.0f  scene objects %6.0f  runs %4d  crashes %4d  "
        "continues %4d  game overs %4d\n",
        minute, sample.residentMegabytes, sample.engineObjects, sample.sceneObjects, stats.runsStarted,
        stats.crashes, stats.continues, stats.gameOvers);
    std::fflush(stdout);
}

void SoakTwoHours(benchmark::State& state) {
    for (auto _ : state) {
        Engine::LogCapture log;
        SoakSession session;
        if (!session.Problem().empty()) {
            state.SkipWithError(("the game could not start: " + session.Problem()).c_str());
            return;
        }
        std::vector<Sample> curve;
        for (int minute = 1; minute <= soakMinutes && session.PlayMinute() && !session.Stalled(); ++minute) {
            curve.push_back(session.Take());
            PrintMinute(minute, curve.back());
        }
        if (session.Stalled()) {
            const std::string error =
                "no run started for " + std::to_string(stallMinutes) +
                " simulated minutes; the autopilot stopped playing in game state " +
                Engine::FieldCodec<GameState>::Dump(GameManager::CurrentState()).get<std::string>();
            state.SkipWithError(error.c_str());
            return;
        }
        if (curve.size() < static_cast<std::size_t>(soakMinutes)) {
            state.SkipWithError("the game quit before the session's end");
            return;
        }
        const RunStatistics& stats = RunStatistics::Instance();
        std::string overLimit;
        for (const Figure& figure : figures) {
            const std::string name = figure.name;
            const double minuteOne = curve.front().*figure.member;
            const double growthOverMinuteOne = MaxGrowthPercent(curve, figure.member, minuteOne);
            const double windowGrowth = MaxWindowGrowthPercent(curve, figure.member);
            state.counters[name + "_start"] = minuteOne;
            state.counters[name + "_end"] = curve.back().*figure.member;
            state.counters[name + "_growth_pct"] = growthOverMinuteOne;
            state.counters[name + "_window_growth_pct"] = windowGrowth;
            const double judged = figure.judgedByWindows ? windowGrowth : growthOverMinuteOne;
            if (judged > allowedGrowthPercent) overLimit += (overLimit.empty() ? "" : ", ") + name;
        }
        state.counters["runs"] = stats.runsStarted;
        state.counters["crashes"] = stats.crashes;
        state.counters["continues"] = stats.continues;
        state.counters["game_overs"] = stats.gameOvers;
        state.counters["error_lines"] = log.Count(Engine::LogLevel::Error);
        if (!overLimit.empty()) {
            state.SkipWithError(("grew more than 5 %: " + overLimit).c_str());
        }
    }
}
BENCHMARK(SoakTwoHours)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
