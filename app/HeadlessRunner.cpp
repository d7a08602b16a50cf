#include "app/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "game/flow/RunStatistics.h"

namespace App {

int HeadlessRunner::Run(Engine::Runtime& runtime, double seconds) {
    const long frames = std::max(1L, static_cast<long>(seconds / frameSeconds + 0.5));
    double totalMs = 0;
    double worstMs = 0;
    long stepped = 0;
    for (; stepped < frames && !runtime.QuitRequested(); ++stepped) {
        const auto start = std::chrono::steady_clock::now();
        runtime.StepFrame(frameSeconds);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
    }
    std::puts(Summary(stepped, stepped > 0 ? totalMs / static_cast<double>(stepped) : 0.0, worstMs).c_str());
    std::fflush(stdout);
    return 0;
}

std::string HeadlessRunner::Summary(long frames, double meanMs, double worstMs) {
    const auto& stats = Halvex::Spiralrun::RunStatistics::Instance();
    return fmt::format(
        "summary: distance={:.1f} record={:.1f} sections={} crashes={} runs={} frames={} "
        "frame_ms_mean={:.3f} frame_ms_worst={:.3f}",
        stats.distance, stats.record, stats.sectionsPassed, stats.crashes, stats.runsStarted, frames, meanMs,
        worstMs);
}

}  // namespace App
