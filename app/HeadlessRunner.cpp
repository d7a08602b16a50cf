/*
 * Run drives the runtime frame by frame, and after each engine step the tube's distance and the
 * game's state go to the shared RunStatistics, which the summary and the state hash read once the
 * loop is over. Simulated time advances by a constant step while the wall clock only measures what
 * a frame costs, so a slow machine changes the printed timings but not the number of frames asked
 * for. With a replay, its driver sets the frame budget, can end the loop early, and supplies both
 * the printed state and the exit code.
 */
#include "app/HeadlessRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ReplayDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StartupTrace.h"
#include "engine/core/Transform.h"
#include "game/flow/GameManager.h"
#include "game/flow/RunStatistics.h"
#include "game/player/PlayerControl.h"
#include "game/replay/StateHash.h"
#include "game/world/LevelManager.h"

namespace App {

namespace {

using Halvex::Spiralrun::RunStatistics;

// The runs' figures joined with commas, "-" before the first run.
template <typename Figure>
std::string ListRuns(const std::vector<RunStatistics::Run>& runs, Figure figure) {
    if (runs.empty()) return "-";
    std::string list;
    for (const RunStatistics::Run& run : runs) {
        if (!list.empty()) list += ',';
        list += figure(run);
    }
    return list;
}

std::string RunDistances(const std::vector<RunStatistics::Run>& runs) {
    // An ended run of 812.34 followed by an unfinished one of 95 gives "812.3,95.0+".
    return ListRuns(runs, [](const RunStatistics::Run& run) {
        return fmt::format("{:.1f}{}", run.distance, run.ended ? "" : "+");
    });
}

std::string RunSections(const std::vector<RunStatistics::Run>& runs) {
    return ListRuns(runs, [](const RunStatistics::Run& run) { return std::to_string(run.highestSection); });
}

// The figures, the tube's distance and the craft's final pose and steering.
std::uint64_t GameStateHash() {
    using Halvex::Spiralrun::GameManager;
    const RunStatistics& stats = RunStatistics::Instance();
    Halvex::Spiralrun::StateHash hash;
    for (const float figure : {stats.distance, stats.record}) hash.Add(figure);
    for (const int count :
         {stats.sectionsPassed, stats.crashes, stats.runsStarted, stats.continues, stats.gameOvers}) {
        hash.Add(count);
    }
    // Without a tube or a craft their parts are left out, and the hash covers the remaining
    // figures alone.
    if (const Halvex::Spiralrun::LevelManager* tube = GameManager::LevelManager())
        hash.Add(tube->TotalDistance());
    if (Halvex::Spiralrun::PlayerControl* craft = GameManager::Player()) {
        const Engine::Vector3 position = craft->transform()->position();
        const Engine::Quaternion rotation = craft->transform()->rotation();
        for (const float part :
             {position.x, position.y, position.z, rotation.w, rotation.x, rotation.y, rotation.z}) {
            hash.Add(part);
        }
        hash.Add(craft->currentSteer);
    }
    return hash.Value();
}

}  // namespace

int HeadlessRunner::Run(Engine::Runtime& runtime, double seconds, const ReplayDriver* replay) {
    // The replay's need replaces the caller's span: 3000 steps and one continue take 10 + 60 + 20
    // = 90 s, so 5400 frames. That is an upper limit, as the loop stops once the replay is done.
    if (replay != nullptr) seconds = replay->SecondsNeeded();
    // Rounds to the nearest frame: 2.51 s is 150.6 frames, plus 0.5 and cut gives 151. A zero or
    // negative span still asks for one frame.
    const long frames = std::max(1L, static_cast<long>(seconds / frameSeconds + 0.5));
    double totalMs = 0;
    double worstMs = 0;
    long stepped = 0;
    for (; stepped < frames && !runtime.QuitRequested() && (replay == nullptr || !replay->Done());
         ++stepped) {
        const auto start = std::chrono::steady_clock::now();
        StepFrame(runtime);
        if (stepped == 0) Engine::StartupTrace::Mark("first frame drawn");
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
    }
    // No frame is stepped when a quit was requested before the loop, hence the guard against
    // dividing by zero.
    const double meanMs = stepped > 0 ? totalMs / static_cast<double>(stepped) : 0.0;
    // Left empty without a replay, which makes Summary hash the live game instead.
    std::optional<std::uint64_t> replayed;
    if (replay != nullptr) replayed = replay->ReplayedHash();
    std::puts(Summary(stepped, meanMs, worstMs, replayed).c_str());
    // Standard output to a pipe or file is block buffered, so without the flush the line could
    // wait until the process exits.
    std::fflush(stdout);
    if (replay == nullptr || replay->Matches()) return 0;
    Engine::Log::ToTerminal("spiralrun: replay: " + replay->Mismatch());
    return 1;
}

void HeadlessRunner::StepFrame(Engine::Runtime& runtime) {
    runtime.StepFrame(frameSeconds);
    // Observed after the step, so the statistics see the state this frame ended in.
    ObserveGame();
}

void HeadlessRunner::ObserveGame() {
    using Halvex::Spiralrun::GameManager;
    const Halvex::Spiralrun::LevelManager* tube = GameManager::LevelManager();
    if (tube == nullptr) return;
    // Section 0 is the menus' own; runs go through the others and then start again at 1.
    const int runSections = static_cast<int>(tube->sections.size()) - 1;
    RunStatistics::Instance().Observe(GameManager::CurrentState(), tube->TotalDistance(), runSections);
}

std::string HeadlessRunner::Summary(long frames, double meanMs, double worstMs,
                                    std::optional<std::uint64_t> state) {
    const auto& stats = RunStatistics::Instance();
    // The argument of value_or is evaluated even when a state is passed, so GameStateHash runs
    // either way and its result is then dropped.
    return fmt::format(
        "summary: distance={:.1f} record={:.1f} sections={} crashes={} runs={} continues={} game_overs={} "
        "run_distances={} run_sections={} state={:016x} frames={} frame_ms_mean={:.3f} frame_ms_worst={:.3f}",
        stats.distance, stats.record, stats.sectionsPassed, stats.crashes, stats.runsStarted, stats.continues,
        stats.gameOvers, RunDistances(stats.runs), RunSections(stats.runs), state.value_or(GameStateHash()),
        frames, meanMs, worstMs);
}

}  // namespace App
