/*
 * Compares the turbulence component with a second calculation of the same drift, made in the test
 * from the engine's noise and clock. The fixture holds a particle system that adds no motion of
 * its own; a test places three known particles, steps frames and reads the positions back.
 * Expected values depend on the current frame's time, so they have to be computed after the step
 * they describe and before the next one. The last test builds its own scene, because it needs an
 * object that starts without a particle system.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Noise.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/ParticleTurbulence.h"
#include "tests/support/SceneHarness.h"

namespace Halvex {
namespace {

using Engine::Particle;
using Engine::ParticleSystem;
using Engine::Vector3;

Particle At(const Vector3& position) {
    Particle particle;
    particle.position = position;
    // Far longer than the time the tests play, so no particle expires and changes the count or the
    // index order.
    particle.startLifetime = particle.remainingLifetime = 1000;
    return particle;
}

// Where one frame of turbulence takes a particle, from the current frame's time.
Vector3 Drifted(const Vector3& p, const ParticleTurbulence& t) {
    // Time is added to all three coordinates before scaling, so the sampling point slides through
    // the noise and a particle at rest still gets a new push each frame.
    const float shift = Engine::Time::time() * t.evolutionSpeed;
    const Vector3 q = (p + shift) * t.frequency;
    const float step = Engine::Time::deltaTime() * t.amplitude;
    // Each axis samples the noise with the other two coordinates, which keeps the three pushes
    // different. A noise value of 0.5 means no drift. With deltaTime 0.25 and amplitude 4, step is
    // 1, so a value of 0.8 moves the particle by 0.3.
    return {p.x + step * (Engine::Noise::Perlin(q.y, q.z) - 0.5f),
            p.y + step * (Engine::Noise::Perlin(q.z, q.x) - 0.5f),
            p.z + step * (Engine::Noise::Perlin(q.x, q.y) - 0.5f)};
}

void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// A system that emits nothing and whose particles stand still, so every move is the turbulence's.
class ParticleTurbulenceTest : public testing::Test {
public:
    ParticleTurbulenceTest() {
        Engine::GameObject* dust = harness.Create("Dust");
        // The object stays inactive until both components are configured, so activation and the
        // first frame already see the final settings. The closing Step runs the first-frame hook,
        // which sizes the buffer from the maximum of 8.
        dust->SetActive(false);
        system = dust->AddComponent<ParticleSystem>();
        system->emissionRate = 0;
        system->maxParticles = 8;
        turbulence = dust->AddComponent<ParticleTurbulence>();
        turbulence->frequency = 0.7f;
        turbulence->amplitude = 4;
        turbulence->evolutionSpeed = 2;
        dust->SetActive(true);
        harness.Step();
    }
    // Replaces whatever is live with fresh copies at the start positions; three fit well under the
    // maximum of 8.
    void Place() { system->SetParticles(std::vector<Particle>{At(start[0]), At(start[1]), At(start[2])}); }
    std::vector<Vector3> Positions() const {
        // The vector must have the live count as its size before the call, since GetParticles
        // fills existing elements.
        std::vector<Particle> live(static_cast<std::size_t>(system->particleCount()));
        system->GetParticles(live);
        std::vector<Vector3> positions;
        for (const Particle& p : live) positions.push_back(p.position);
        return positions;
    }

    const std::vector<Vector3> start{{1.3f, -2.1f, 0.4f}, {7.9f, 3.3f, -5.2f}, {-0.6f, 0.0f, 12.5f}};
    Testing::SceneHarness harness;
    ParticleSystem* system = nullptr;
    ParticleTurbulence* turbulence = nullptr;
};

TEST_F(ParticleTurbulenceTest, UpdateMovesOnlyTheCountedParticlesAndOnlyTheirPositions) {
    // Sets the frame time that both UpdateParticles and Drifted use; the system is still empty
    // here.
    harness.Step(1, 0.25);
    Particle moving = At(start[0]);
    moving.velocity = {1, 2, 3};
    moving.startSize = 2.5f;
    moving.startColor = Engine::Color(0.2f, 0.4f, 0.6f, 0.8f);
    moving.remainingLifetime = 3;
    std::vector<Particle> buffer{moving, At(start[1])};

    // The buffer holds two particles but the count is 1, so the second must come out bit for bit
    // unchanged.
    turbulence->UpdateParticles(buffer, 1);

    ExpectNear(buffer[0].position, Drifted(start[0], *turbulence), "the counted particle");
    EXPECT_EQ(buffer[0].velocity, moving.velocity);
    EXPECT_EQ(buffer[0].startSize, moving.startSize);
    EXPECT_EQ(buffer[0].startColor, moving.startColor);
    EXPECT_EQ(buffer[0].startLifetime, moving.startLifetime);
    EXPECT_EQ(buffer[0].remainingLifetime, moving.remainingLifetime);
    EXPECT_EQ(buffer[1].position, start[1]) << "beyond the count";
}

TEST_F(ParticleTurbulenceTest, EachFrameWritesTheDriftedParticlesBackToThePlayingSystem) {
    Place();
    std::vector<Vector3> before = start;
    for (int frame = 0; frame < 3; ++frame) {
        harness.Step(1, 0.1);
        const std::vector<Vector3> positions = Positions();
        ASSERT_EQ(positions.size(), start.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            ExpectNear(positions[i], Drifted(before[i], *turbulence), "particle " + std::to_string(i));
        }
        // The noise is sampled at the current position, so the next expectation has to start from
        // where the particles really are. It also keeps rounding errors from adding up over the
        // frames.
        before = positions;
    }
}

TEST_F(ParticleTurbulenceTest, NothingMovesWhenStoppedPausedOrWithoutAmplitude) {
    struct Case {
        std::string name;
        // Takes the fixture by reference, which is why the fixture's members are public: a test
        // class derived from it could not reach protected members through a base reference.
        std::function<void(ParticleTurbulenceTest&)> arrange;
    };
    const std::vector<Case> cases{
        {"stopped system", [](ParticleTurbulenceTest& t) { t.system->Stop(); }},
        {"time scale 0", [](ParticleTurbulenceTest&) { Engine::Time::timeScale(0); }},
        {"amplitude 0", [](ParticleTurbulenceTest& t) { t.turbulence->amplitude = 0; }},
    };
    for (const Case& c : cases) {
        // Undoes what the previous case arranged, whichever it was: Play after Stop, amplitude
        // after 0, time scale after 0. Only then are the particles placed again, so each case
        // starts from the same running state.
        system->Play();
        turbulence->amplitude = 4;
        Engine::Time::timeScale(1);
        Place();
        c.arrange(*this);
        harness.Step(5, 0.1);
        const std::vector<Vector3> positions = Positions();
        ASSERT_EQ(positions.size(), start.size()) << c.name;
        for (std::size_t i = 0; i < positions.size(); ++i) EXPECT_EQ(positions[i], start[i]) << c.name;
    }
}

TEST_F(ParticleTurbulenceTest, BufferFollowsTheMaximumCountAndIsReusedOtherwise) {
    ASSERT_EQ(turbulence->particles.size(), 8u) << "sized by the first-frame hook";
    // The address of the storage is compared, because a reallocation to the same size would not
    // show in size().
    const Particle* reused = turbulence->particles.data();
    harness.Step(3);
    EXPECT_EQ(turbulence->particles.data(), reused) << "no new buffer while the maximum stays";

    // Goes up from 8 to 20, then down to 3 and to an empty buffer, so shrinking is covered as well
    // as growing. One frame must be enough to follow each change.
    for (const int maximum : {20, 3, 0}) {
        system->maxParticles = maximum;
        harness.Step();
        EXPECT_EQ(turbulence->particles.size(), static_cast<std::size_t>(maximum));
    }
}

TEST(ParticleTurbulenceLookup, WarnsOnceWithoutASystemAndPicksUpOneAddedLater) {
    Testing::SceneHarness harness;
    Engine::GameObject* dust = harness.Create("Dust");
    auto* turbulence = dust->AddComponent<ParticleTurbulence>();
    // Four frames without a system must give one warning in all, not one per frame.
    harness.Step(4);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Warning, "Dust"), 1);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Error), 0);

    auto* system = dust->AddComponent<ParticleSystem>();
    system->maxParticles = 5;
    harness.Step();
    // The search has to go on after the warning: a single frame after the system is added, it is
    // both found and used to size the buffer.
    EXPECT_EQ(turbulence->system.Get(), system);
    EXPECT_EQ(turbulence->particles.size(), 5u);
}

}  // namespace
}  // namespace Halvex
