// Engine core costs: instantiating a prefab-sized hierarchy and dispatching frame ticks.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

// Raised by the replaced operator new at the end of the file; atomic because allocations may come
// from several threads.
std::atomic<long> allocations{0};

// A component with a few described fields and a cheap tick.
class Spinner : public Engine::Component {
    ENGINE_COMPONENT(Spinner)
public:
    static void Describe(Engine::TypeBuilder<Spinner>& type) {
        type.Name("Bench.Spinner")
            .Field("speed", &Spinner::speed)
            .Field("axis", &Spinner::axis)
            .Field("target", &Spinner::target);
    }
    float speed = 1;
    Engine::Vector3 axis{0, 1, 0};
    Engine::Ref<Engine::GameObject> target;
    float angle = 0;
    void OnUpdate() override { angle += speed; }
};
ENGINE_DEFINE_COMPONENT(Spinner)

Engine::GameObject* BuildPrefab(Engine::Scene& scene, int objects) {
    Engine::GameObject* root = scene.CreateObject("Piece");
    Engine::GameObject* parent = root;
    // `objects` includes the root, which takes the place of part 0. With 30 this makes 30 objects
    // and 90 Spinners, each with a reference to the root.
    for (int i = 0; i < objects; ++i) {
        Engine::GameObject* go =
            i == 0 ? root : scene.CreateObject("Part" + std::to_string(i), parent->transform());
        for (int c = 0; c < 3; ++c) go->AddComponent<Spinner>()->target = root;
        // Every fifth object becomes the parent of the next five: Part1 to Part4 hang under the
        // root, Part5 to Part9 under Part4, Part10 to Part14 under Part9. The hierarchy is thus
        // deep as well as wide.
        if (i % 5 == 4) parent = go;
    }
    return root;
}

void BM_Instantiate30ObjectPrefab(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Runtime runtime;
    Engine::Scene templates("templates", false);
    Engine::GameObject* prefab = BuildPrefab(templates, 30);
    for (auto _ : state) {
        Engine::GameObject* copy = runtime.Scenes().ActiveScene().Instantiate(*prefab);
        benchmark::DoNotOptimize(copy);
        // Destroying the copy and stepping a zero-length frame stay out of the measured time;
        // without this clean-up, copies would pile up in the active scene over the iterations.
        state.PauseTiming();
        Engine::Object::Destroy(copy);
        runtime.StepFrame(0.0);
        state.ResumeTiming();
    }
    // A rate inverted gives time per object: an iteration of 90 microseconds over 30 objects shows
    // 3 microseconds. The 30 must match the size passed to BuildPrefab.
    state.counters["us_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 30,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Instantiate30ObjectPrefab)->Unit(benchmark::kMicrosecond);

void BM_FrameDispatch1000Ticks(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().ActiveScene();
    for (int i = 0; i < 1000; ++i) scene.CreateObject("Ticker")->AddComponent<Spinner>();
    for (int i = 0; i < 3; ++i) runtime.StepFrame(1.0 / 60.0);  // start hooks, warm-up
    // Read after the warm-up frames, so allocations made while building the scene and starting the
    // components do not count.
    const long before = allocations.load();
    for (auto _ : state) runtime.StepFrame(1.0 / 60.0);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / frames;
    // Each frame ticks 1000 Spinners, so a frame of 50 microseconds shows 50 nanoseconds per tick.
    state.counters["ns_per_tick"] =
        benchmark::Counter(frames * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch1000Ticks)->Unit(benchmark::kMicrosecond);

}  // namespace

// Counts every heap allocation, so the benchmark can show the steady-state frame makes none.
void* operator new(std::size_t size) {
    // Relaxed order is enough, since the count guards no other data.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a usable pointer even for size 0.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete have to give it
// back with free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
