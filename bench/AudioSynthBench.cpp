/*
 * Times the synthesizer on four JSON scores read from the source tree, with reading and parsing
 * done once, outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/SynthScore.h"
#include "engine/audio/Synthesizer.h"

namespace {

nlohmann::json ReadScore(const char* name) {
    std::ifstream in(std::string(SPIRALRUN_SOURCE_DIR) + "/assets/audio/" + name + ".json");
    // A file that is missing or not valid JSON makes parse throw.
    return nlohmann::json::parse(in);
}

// Scores render when a scene loads; this is the load-time cost of each piece of music, per second of audio.
void RenderScore(benchmark::State& state, const char* name) {
    const Engine::SynthScore score = Engine::SynthScore::Parse(ReadScore(name), name);
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Synthesizer::Render(score));
    // The counter is multiplied by the iterations and divided by the elapsed time: a 30 s score
    // rendered in 0.1 s shows 300.
    state.counters["audio_s_per_s"] =
        benchmark::Counter(score.LengthSeconds(), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(RenderScore, IntroLoop, "IntroLoop")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderScore, GameLoop, "GameLoop")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderScore, JingleBells, "JingleBells")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderScore, Explosion, "Explosion")->Unit(benchmark::kMillisecond);

}  // namespace
