/*
 * Pushes the particles of the system on its own object through a noise field that drifts with
 * time. Each frame OnUpdate fits the buffer to the system's capacity, copies the live particles
 * in, moves them and writes that many back. Nothing is moved while the system is not playing.
 */
#include "game/player/ParticleTurbulence.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Noise.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ParticleSystem.h"

namespace Halvex {

using Engine::Particle;
using Engine::ParticleSystem;

ENGINE_DEFINE_COMPONENT(ParticleTurbulence)

void ParticleTurbulence::Describe(Engine::TypeBuilder<ParticleTurbulence>& type) {
    type.Name("Halvex.ParticleTurbulence")
        .Field("frequency", &ParticleTurbulence::frequency)
        .Field("amplitude", &ParticleTurbulence::amplitude)
        .Field("evolutionSpeed", &ParticleTurbulence::evolutionSpeed);
}

void ParticleTurbulence::OnStart() {
    if (FindSystem()) FitBuffer();
}

void ParticleTurbulence::OnUpdate() {
    // Searches again on each frame without a system, so one added after the start is still picked
    // up.
    if (!system && !FindSystem()) return;
    FitBuffer();
    ParticleSystem& particleSystem = *system;
    if (!particleSystem.isPlaying()) return;
    const int count = particleSystem.GetParticles(particles);
    UpdateParticles(particles, count);
    particleSystem.SetParticles(std::span<const Particle>(particles).first(static_cast<std::size_t>(count)));
}

void ParticleTurbulence::UpdateParticles(std::span<Particle> buffer, int particleCount) {
    const float deltaTime = Engine::Time::deltaTime();
    // Slides the sampling point with time, so even a particle at rest gets a changing push.
    const float shift = Engine::Time::time() * evolutionSpeed;
    // A negative count becomes 0 and one beyond the buffer is cut to its size, keeping first() in
    // range.
    const std::size_t count = std::min(buffer.size(), static_cast<std::size_t>(std::max(particleCount, 0)));
    for (Particle& particle : buffer.first(count)) {
        const Engine::Vector3 sample = (particle.position + shift) * frequency;
        // Each axis samples a different pair of coordinates, so the three pushes differ.
        const Engine::Vector3 noise(Engine::Noise::Perlin(sample.y, sample.z),
                                    Engine::Noise::Perlin(sample.z, sample.x),
                                    Engine::Noise::Perlin(sample.x, sample.y));
        // Subtracting 0.5 lets the push go both ways: noise 0.75 with amplitude 2 over 0.02 s
        // moves a particle by 0.01, noise 0.25 by -0.01.
        particle.position += deltaTime * amplitude * (noise - 0.5f);
    }
}

bool ParticleTurbulence::FindSystem() {
    system = GetComponent<ParticleSystem>();
    if (system) return true;
    // The search can fail every frame, so the flag limits the warning to one per component.
    if (!reportedMissingSystem_) {
        Engine::Log::Warning("ParticleTurbulence on '" + gameObject()->Path() +
                             "' found no particle system on its object; it does nothing");
        reportedMissingSystem_ = true;
    }
    return false;
}

void ParticleTurbulence::FitBuffer() {
    const std::size_t length = static_cast<std::size_t>(std::max(system->maxParticles, 0));
    // Refilled only when the capacity changes; losing the old contents is harmless because
    // GetParticles copies the particles in afresh.
    if (particles.size() != length) particles.assign(length, Particle{});
}

}  // namespace Halvex
