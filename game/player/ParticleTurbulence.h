#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Particle.h"

namespace Engine {
class ParticleSystem;
}

namespace Halvex {

// Lets the particles of the particle system on the same object drift through a slowly changing
// noise field. Only positions move; the field evolves with game time, so it stands still while paused.
class ParticleTurbulence : public Engine::Component {
    ENGINE_COMPONENT(ParticleTurbulence)
public:
    static void Describe(Engine::TypeBuilder<ParticleTurbulence>& type);

    float frequency = 0.5f;    // spatial frequency of the field
    float amplitude = 10;      // units per second at a full noise deviation of 0.5
    float evolutionSpeed = 1;  // how fast the field changes over game time

    Engine::Ref<Engine::ParticleSystem> system;
    // Reused every frame; as long as the system's maximum particle count.
    std::vector<Engine::Particle> particles;

    void OnStart() override;
    void OnUpdate() override;

    // Moves the first `particleCount` particles in place by one frame of turbulence.
    virtual void UpdateParticles(std::span<Engine::Particle> buffer, int particleCount);

private:
    // False (with one warning per component) when the object carries no particle system.
    bool FindSystem();
    void FitBuffer();

    bool reportedMissingSystem_ = false;
};

}  // namespace Halvex
