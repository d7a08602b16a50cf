/*
 * Simulates particles on the CPU and turns them into one mesh of camera-facing quads. OnUpdate
 * runs Simulate, which ages and moves live particles, drops expired ones and, while playing, adds
 * new ones through Emit and NewParticle. BuildMesh and WorldBounds read the particle list without
 * changing it, so they show the state after the latest step. Both pass positions through ToWorld,
 * because simulationSpace decides which space the particles are stored in.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ColorCodec.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Mesh.h"
#include "engine/scene/AssetCodec.h"

namespace Engine {
namespace {

constexpr float gravity = 9.81f;
// A prewarm runs in steps like frames would, so emission and ageing stay spread out.
constexpr float prewarmStep = 1.0f / 30.0f;

ActiveList<ParticleSystem>& Systems() {
    static ActiveList<ParticleSystem> list;
    return list;
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

ENGINE_DEFINE_COMPONENT(ParticleSystem)

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Name("ParticleSystem")
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("prewarm", &ParticleSystem::prewarm)
        .Field("duration", &ParticleSystem::duration)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeBoxSize", &ParticleSystem::shapeBoxSize)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("material", &ParticleSystem::material);
}

ParticleSystem::ParticleSystem() : mesh_(std::make_shared<Mesh>()) {
    mesh_->name = "Particles";
}

ParticleSystem::~ParticleSystem() {
    Systems().Remove(this);
}

void ParticleSystem::OnCreate() {
    // Seeding must come before Play, since a prewarm already draws random numbers. A nonzero
    // randomSeed gives a repeatable sequence; 0 falls back to the instance id.
    random_.seed(randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed)
                                 : static_cast<std::uint32_t>(InstanceId()));
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    Systems().Add(this);
}

void ParticleSystem::OnDisable() {
    Systems().Remove(this);
}

void ParticleSystem::OnUpdate() {
    Simulate(Time::deltaTime());
}

const std::vector<ParticleSystem*>& ParticleSystem::Active() {
    return Systems().Items();
}

void ParticleSystem::Play() {
    // Calling Play while already playing does nothing, so the prewarm is not run twice.
    if (playing_) return;
    // Set before the prewarm, because Simulate emits only while playing.
    playing_ = true;
    if (prewarm) {
        // A duration of 1 second gives about 30 steps; zero or less gives none.
        for (float t = 0.0f; t < duration; t += prewarmStep) Simulate(prewarmStep);
    }
}

void ParticleSystem::Stop() {
    // Only emission ends. Live particles keep moving and ageing in Simulate until they expire.
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
    // Drops the fraction of a particle still owed, so emission starts counting afresh. Whether the
    // system is playing does not change.
    emitDebt_ = 0.0f;
}

int ParticleSystem::GetParticles(std::span<Particle> buffer) const {
    // Copies no more than the buffer holds and returns the number written; the rest of the buffer
    // is left untouched.
    const std::size_t count = std::min(buffer.size(), particles_.size());
    std::copy_n(particles_.begin(), count, buffer.begin());
    return static_cast<int>(count);
}

void ParticleSystem::SetParticles(std::span<const Particle> buffer) {
    particles_.clear();
    // A negative maxParticles is treated as 0, which also keeps the cast to an unsigned type from
    // producing a huge limit.
    const std::size_t limit = static_cast<std::size_t>(std::max(maxParticles, 0));
    for (const Particle& p : buffer) {
        if (particles_.size() >= limit) break;
        // Expired entries are skipped and do not use up room under the limit.
        if (p.remainingLifetime > 0.0f) particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f) return;
    const Vector3 fall(0.0f, -gravity * gravityModifier * seconds, 0.0f);
    for (Particle& p : particles_) {
        p.remainingLifetime -= seconds;
        // Velocity is updated before position, so the new velocity already acts in this step. The
        // fall is along y of the simulation space, which for local simulation turns with the
        // object.
        p.velocity += fall;
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
    if (!playing_) return;
    // Carries fractions of a particle between steps, so low rates still emit. At rate 10 and steps
    // of 0.25 s, the first step owes 2.5, emits 2 and keeps 0.5; the next owes 3 and emits 3.
    emitDebt_ += emissionRate * seconds;
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
}

void ParticleSystem::Emit(int count) {
    // Negative when maxParticles was lowered below the live count; the loop then adds nothing.
    // Particles that do not fit are dropped, not owed to a later step.
    const int room = std::max(maxParticles, 0) - static_cast<int>(particles_.size());
    for (int i = 0; i < std::min(count, room); ++i) particles_.push_back(NewParticle());
}

Particle ParticleSystem::NewParticle() {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> signedUnit(-1.0f, 1.0f);
    Vector3 position(0.0f);
    Vector3 direction(0, 0, 1);
    switch (shape) {
        case ParticleShape::Cone: {
            const float around = unit(random_) * glm::two_pi<float>();
            // The square root spreads points evenly over the disc's area; without it they would
            // crowd the centre.
            const float r = std::sqrt(unit(random_)) * shapeRadius;
            const float spread = std::tan(glm::radians(shapeAngle));
            const Vector2 disc(std::cos(around), std::sin(around));
            position = Vector3(disc * r, 0.0f);
            // The tilt grows from 0 at the centre to shapeAngle at the rim, so paths fan out. With
            // radius 0 there is no rim to measure against, and a random fraction takes its place.
            const float radial = shapeRadius > 0.0f ? r / shapeRadius : unit(random_);
            direction = glm::normalize(Vector3(disc * spread * radial, 1.0f));
            break;
        }
        case ParticleShape::Sphere: {
            Vector3 v(signedUnit(random_), signedUnit(random_), signedUnit(random_));
            // Redraws until the point lies inside the unit ball, which makes directions uniform
            // rather than favouring the cube's corners. Points very near zero are rejected because
            // they cannot be normalised reliably.
            while (glm::dot(v, v) > 1.0f || glm::dot(v, v) < 1e-6f)
                v = {signedUnit(random_), signedUnit(random_), signedUnit(random_)};
            direction = glm::normalize(v);
            // The cube root spreads positions evenly through the ball's volume.
            position = direction * shapeRadius * std::cbrt(unit(random_));
            break;
        }
        case ParticleShape::Box:
            // Random within half the box size either side of the origin; the direction stays +z.
            position =
                Vector3(signedUnit(random_), signedUnit(random_), signedUnit(random_)) * shapeBoxSize * 0.5f;
            break;
    }
    Particle p;
    p.velocity = direction * startSpeed;
    p.position = position;
    // World particles are converted once, at birth, so later movement of the object leaves them
    // behind. Local ones are converted when read, and follow it.
    if (simulationSpace == ParticleSpace::World) {
        p.position = transform()->TransformPoint(position);
        p.velocity = transform()->TransformDirection(p.velocity);
    }
    p.startSize = startSize;
    p.startColor = startColor;
    p.startLifetime = startLifetime;
    p.remainingLifetime = startLifetime;
    return p;
}

Color ParticleSystem::ColorAt(const Particle& particle) const {
    if (colorOverLifetime.empty()) return particle.startColor;
    if (colorOverLifetime.size() == 1) return Multiply(particle.startColor, colorOverLifetime.front());
    // Maps age to a position along evenly spaced colours. With 3 colours, age 0.75 gives 1.5: key
    // 1, blended halfway to key 2.
    const float along =
        std::clamp(particle.Age01(), 0.0f, 1.0f) * static_cast<float>(colorOverLifetime.size() - 1);
    // At age 1 the position is the last index, which has no successor; capping at size - 2 gives a
    // blend of 1, the last colour itself.
    const auto key = std::min(static_cast<std::size_t>(along), colorOverLifetime.size() - 2);
    const Color tint =
        Lerp(colorOverLifetime[key], colorOverLifetime[key + 1], along - static_cast<float>(key));
    return Multiply(particle.startColor, tint);
}

Vector3 ParticleSystem::ToWorld(const Vector3& position) const {
    return simulationSpace == ParticleSpace::World ? position : transform()->TransformPoint(position);
}

// The camera vectors are expected to be unit length and perpendicular, since they are scaled
// straight to half the particle's size. The returned mesh belongs to the system and is overwritten
// by the next call.
const Mesh& ParticleSystem::BuildMesh(const Vector3& cameraRight, const Vector3& cameraUp) {
    Mesh& m = *mesh_;
    m.vertices.clear();
    m.uv.clear();
    m.colors.clear();
    m.normals.clear();
    m.triangles.clear();
    Bounds box;
    bool first = true;
    for (const Particle& p : particles_) {
        const Vector3 center = ToWorld(p.position);
        const Vector3 right = cameraRight * (p.startSize * 0.5f);
        const Vector3 up = cameraUp * (p.startSize * 0.5f);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        const Color color = ColorAt(p);
        const Vector3 corners[4] = {center - right - up, center - right + up, center + right + up,
                                    center + right - up};
        const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            m.vertices.push_back(corners[i]);
            m.uv.push_back(uvs[i]);
            m.colors.push_back(color);
            // Points back at the viewer: with right = +x and up = +y this is -z, against a view
            // along +z. The index order below winds to match.
            m.normals.push_back(-glm::cross(cameraRight, cameraUp));
        }
        for (std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) m.triangles.push_back(base + index);
        // The absolute values give the quad's half extent on each world axis, whatever the signs
        // of the camera vectors.
        const Vector3 reach = glm::abs(right) + glm::abs(up);
        // The first particle replaces the default box, which would otherwise pull the bounds
        // toward it.
        if (first) {
            box.SetMinMax(center - reach, center + reach);
            first = false;
        } else {
            box.Encapsulate(center - reach);
            box.Encapsulate(center + reach);
        }
    }
    m.bounds(box);
    m.MarkChanged();
    return m;
}

Bounds ParticleSystem::WorldBounds() const {
    if (particles_.empty()) return Bounds{transform()->position(), Vector3(0.0f)};
    Bounds box{ToWorld(particles_.front().position), Vector3(0.0f)};
    for (const Particle& p : particles_) {
        // No camera is known here, so the full size is used as reach. A quad's corner lies about
        // 0.71 of its size from the centre, so the box covers it at any orientation.
        const Vector3 reach(p.startSize);
        const Vector3 center = ToWorld(p.position);
        box.Encapsulate(center - reach);
        box.Encapsulate(center + reach);
    }
    return box;
}

}  // namespace Engine
