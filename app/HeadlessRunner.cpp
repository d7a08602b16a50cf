#include "app/HeadlessRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/flow/GameManager.h"
#include "game/flow/RunStatistics.h"
#include "game/player/PlayerControl.h"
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
    return ListRuns(runs, [](const RunStatistics::Run& run) {
        return fmt::format("{:.1f}{}", run.distance, run.ended ? "" : "+");
    });
}

std::string RunSections(const std::vector<RunStatistics::Run>& runs) {
    return ListRuns(runs, [](const RunStatistics::Run& run) { return std::to_string(run.highestSection); });
}

// FNV-1a over the exact bits of the figures, the tube's distance and the craft's final pose and
// steering: two runs that drifted apart by a rounding step print different states even where the
// rounded figures agree.
class StateHash {
public:
    void Add(std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash_ = (hash_ ^ ((value >> (8 * byte)) & 0xffU)) * 0x100000001b3ULL;
        }
    }
    void Add(float value) { Add(std::uint64_t{std::bit_cast<std::uint32_t>(value)}); }
    void Add(int value) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }
    [[nodiscard]] std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

std::uint64_t GameStateHash() {
    using Halvex::Spiralrun::GameManager;
    const RunStatistics& stats = RunStatistics::Instance();
    StateHash hash;
    for (const float figure : {stats.distance, stats.record}) hash.Add(figure);
    for (const int count :
         {stats.sectionsPassed, stats.crashes, stats.runsStarted, stats.continues, stats.gameOvers}) {
        hash.Add(count);
    }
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

int HeadlessRunner::Run(Engine::Runtime& runtime, double seconds) {
    const long frames = std::max(1L, static_cast<long>(seconds / frameSeconds + 0.5));
    double totalMs = 0;
    double worstMs = 0;
    long stepped = 0;
    for (; stepped < frames && !runtime.QuitRequested(); ++stepped) {
        const auto start = std::chrono::steady_clock::now();
        StepFrame(runtime);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
    }
    std::puts(Summary(stepped, stepped > 0 ? totalMs / static_cast<double>(stepped) : 0.0, worstMs).c_str());
    std::fflush(stdout);
    return 0;
}

void HeadlessRunner::StepFrame(Engine::Runtime& runtime) {
    runtime.StepFrame(frameSeconds);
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

std::string HeadlessRunner::Summary(long frames, double meanMs, double worstMs) {
    const auto& stats = RunStatistics::Instance();
    return fmt::format(
        "summary: distance={:.1f} record={:.1f} sections={} crashes={} runs={} continues={} game_overs={} "
        "run_distances={} run_sections={} state={:016x} frames={} frame_ms_mean={:.3f} frame_ms_worst={:.3f}",
        stats.distance, stats.record, stats.sectionsPassed, stats.crashes, stats.runsStarted, stats.continues,
        stats.gameOvers, RunDistances(stats.runs), RunSections(stats.runs), GameStateHash(), frames, meanMs,
        worstMs);
}

}  // namespace App
