// The tween runner advancing 10,000 live float tweens per frame, beside the same workload through
// tweeny and through a plain loop over a struct array (the floor).
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <algorithm>
#include <atomic>
#include <cstdint>  // tweeny's headers use the fixed-width types without including it
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/tween/Easing.h"
#include "game/tween/SimpleTweener.h"

namespace {

std::atomic<std::int64_t> allocations{0};

constexpr int liveTweens = 10000;
constexpr double frameSeconds = 1.0 / 60.0;
// Long enough that no tween completes while the benchmark runs.
constexpr float tweenSeconds = 1.0e7f;

// Heap allocations per frame over a run of frames outside the timed loop, so the benchmark
// library's own bookkeeping is not counted.
template <typename Frame>
double AllocationsPerFrame(Frame&& frame) {
    constexpr int frames = 1000;
    const std::int64_t before = allocations.load();
    for (int i = 0; i < frames; ++i) frame();
    return static_cast<double>(allocations.load() - before) / frames;
}

template <typename Frame>
void Measure(benchmark::State& state, Frame&& frame) {
    const double allocationsPerFrame = AllocationsPerFrame(frame);
    for (auto _ : state) frame();
    state.counters["per_tween_step"] = benchmark::Counter(
        liveTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = allocationsPerFrame;
}

void SimpleTweenerFrame(benchmark::State& state) {
    using namespace Halvex::SimpleTween;
    Engine::Runtime runtime;
    std::vector<float> values(liveTweens, 0.0f);
    for (float& value : values) {
        SimpleTweener::AddTween<float>([&value] { return value; }, [&value](float v) { value = v; }, 1.0f,
                                       tweenSeconds);
    }
    runtime.StepFrame(frameSeconds);  // first-frame hooks out of the way
    Measure(state, [&] {
        runtime.StepFrame(frameSeconds);
        benchmark::DoNotOptimize(values.data());
    });
}

void TweenyFrame(benchmark::State& state) {
    std::vector<float> values(liveTweens, 0.0f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(liveTweens);
    for (float& value : values) {
        tweens.push_back(tweeny::from(0.0f)
                             .to(1.0f)
                             .during(static_cast<std::uint32_t>(tweenSeconds * 1000.0f))
                             .via(tweeny::easing::cubicOut));
        tweens.back().onStep([&value](float v) {
            value = v;
            return false;
        });
    }
    const auto frameMilliseconds = static_cast<std::int32_t>(frameSeconds * 1000.0);
    Measure(state, [&] {
        for (auto& tween : tweens) tween.step(frameMilliseconds);
        benchmark::DoNotOptimize(values.data());
    });
}

// The floor: the same arithmetic with no indirection but the target pointer.
struct PlainTween {
    float* target;
    float startVal;
    float endVal;
    float duration;
    float t;
    Halvex::SimpleTween::Easing ease;
};

float PlainEase(Halvex::SimpleTween::Easing ease, float x) {
    using Halvex::SimpleTween::Easing;
    switch (ease) {
        case Easing::EaseIn:
            return x * x * x;
        case Easing::EaseOut:
            return 1.0f - (1.0f - x) * (1.0f - x) * (1.0f - x);
        case Easing::EaseInOut:
            return 3.0f * x * x - 2.0f * x * x * x;
        default:
            return x;
    }
}

void PlainLoopFrame(benchmark::State& state) {
    std::vector<float> values(liveTweens, 0.0f);
    std::vector<PlainTween> tweens;
    tweens.reserve(liveTweens);
    for (float& value : values) {
        tweens.push_back({&value, 0.0f, 1.0f, tweenSeconds, 0.0f, Halvex::SimpleTween::Easing::EaseOut});
    }
    const auto deltaTime = static_cast<float>(frameSeconds);
    Measure(state, [&] {
        for (PlainTween& tween : tweens) {
            tween.t = std::clamp(tween.t + deltaTime / tween.duration, 0.0f, 1.0f);
            const float blend = PlainEase(tween.ease, tween.t);
            *tween.target = tween.endVal * blend + (1.0f - blend) * tween.startVal;
        }
        benchmark::DoNotOptimize(values.data());
    });
}

}  // namespace

// Counts every heap allocation of the program, for the allocations-per-frame figure. Kept out of line
// so the compiler pairs new with delete instead of seeing malloc meet operator new.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

BENCHMARK(SimpleTweenerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(TweenyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoopFrame)->Unit(benchmark::kMicrosecond);
