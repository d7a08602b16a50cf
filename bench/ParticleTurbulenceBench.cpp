#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/player/ParticleTurbulence.h"

namespace {

using Engine::Particle;

// A full dust system: `count` live particles that neither die nor get replaced while measured.
struct Dust {
    explicit Dust(int count) {
        Engine::GameObject* dust = runtime.Scenes().ActiveScene().CreateObject("Dust");
        dust->SetActive(false);
        system = dust->AddComponent<Engine::ParticleSystem>();
        system->emissionRate = 0;
        system->maxParticles = count;
        turbulence = dust->AddComponent<Halvex::ParticleTurbulence>();
        dust->SetActive(true);
        std::vector<Particle> particles(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            Particle& p = particles[static_cast<std::size_t>(i)];
            p.position = {static_cast<float>(i % 17), static_cast<float>(i % 13), static_cast<float>(i)};
            p.startLifetime = p.remainingLifetime = 1e9f;
        }
        system->SetParticles(particles);
        runtime.StepFrame(1.0 / 60.0);
    }
    Engine::Runtime runtime;
    Engine::ParticleSystem* system = nullptr;
    Halvex::ParticleTurbulence* turbulence = nullptr;
};

// The drift alone: three noise samples per particle.
void UpdateParticles(benchmark::State& state) {
    Dust dust(static_cast<int>(state.range(0)));
    std::vector<Particle> buffer(static_cast<std::size_t>(state.range(0)));
    dust.system->GetParticles(buffer);
    for (auto _ : state) {
        dust.turbulence->UpdateParticles(buffer, static_cast<int>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A whole frame of the dust: the system's own step, then the copy out, drift and copy back.
void DustFrame(benchmark::State& state) {
    Dust dust(static_cast<int>(state.range(0)));
    for (auto _ : state) dust.runtime.StepFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(UpdateParticles)->Arg(200)->Arg(1000)->Arg(5000);
BENCHMARK(DustFrame)->Arg(200)->Arg(1000)->Arg(5000);

}  // namespace
