#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace Engine {

// One live particle, as ParticleSystem::GetParticles hands it out and SetParticles takes it back.
// Positions are in the system's simulation space.
struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    float startSize = 1.0f;
    Color startColor = Color::White();
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;

    // 0 when born, 1 when it dies.
    [[nodiscard]] float Age01() const {
        return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f;
    }
};

}  // namespace Engine
