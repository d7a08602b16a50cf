#pragma once

#include <array>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/reflect/EnumNames.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Particle.h"

namespace Engine {

class Mesh;

enum class ParticleShape { Cone, Sphere, Box };
enum class ParticleSpace { Local, World };

template <>
struct EnumNames<ParticleShape> {
    static constexpr std::array entries{EnumEntry<ParticleShape>{ParticleShape::Cone, "Cone"},
                                        EnumEntry<ParticleShape>{ParticleShape::Sphere, "Sphere"},
                                        EnumEntry<ParticleShape>{ParticleShape::Box, "Box"}};
};
template <>
struct EnumNames<ParticleSpace> {
    static constexpr std::array entries{EnumEntry<ParticleSpace>{ParticleSpace::Local, "Local"},
                                        EnumEntry<ParticleSpace>{ParticleSpace::World, "World"}};
};

// Emits particles from a shape at a steady rate, moves them each frame in scaled time, tints them
// over their life and draws them as camera-facing quads.
class ParticleSystem final : public Component {
    ENGINE_COMPONENT(ParticleSystem)
public:
    static void Describe(TypeBuilder<ParticleSystem>& type);

    bool playOnAwake = true;
    bool prewarm = false;        // starts as if it had been running for `duration`
    float duration = 5.0f;       // seconds, for prewarming
    float emissionRate = 10.0f;  // particles per second
    float startLifetime = 5.0f;  // seconds
    float startSpeed = 5.0f;     // units per second along the shape's direction
    float startSize = 1.0f;      // quad edge in units
    Color startColor = Color::White();
    std::vector<Color> colorOverLifetime;  // evenly spaced keys multiplying startColor; empty = none
    int maxParticles = 1000;
    float gravityModifier = 0.0f;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;  // cone half-angle, degrees
    float shapeRadius = 1.0f;
    Vector3 shapeBoxSize{1, 1, 1};
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int randomSeed = 0;  // 0: a seed of its own per system
    std::shared_ptr<Material> material;

    void Play();
    void Stop();  // stops emitting; live particles finish their lives
    void Clear();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] int particleCount() const { return static_cast<int>(particles_.size()); }

    // Copies up to buffer.size() live particles into `buffer`; returns how many.
    int GetParticles(std::span<Particle> buffer) const;
    // Replaces the live particles with those of `buffer` (up to maxParticles); dead ones are dropped.
    void SetParticles(std::span<const Particle> buffer);

    // Advances the simulation by `seconds` (the frame tick does this with the scaled frame time).
    void Simulate(float seconds);
    [[nodiscard]] Color ColorAt(const Particle& particle) const;

    // Quads facing a camera with these world-space axes, in world space, with world bounds.
    const Mesh& BuildMesh(const Vector3& cameraRight, const Vector3& cameraUp);
    [[nodiscard]] Bounds WorldBounds() const;

    [[nodiscard]] static const std::vector<ParticleSystem*>& Active();

    ParticleSystem();
    ~ParticleSystem() override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Emit(int count);
    [[nodiscard]] Particle NewParticle();
    [[nodiscard]] Vector3 ToWorld(const Vector3& position) const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitDebt_ = 0.0f;
    std::mt19937 random_;
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace Engine
