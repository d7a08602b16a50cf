/*
 * Steps a particle system through frames of 0.1 s and checks how many particles live, how stopping
 * and editing affect them, how they are coloured, and the mesh built to draw them. Every system
 * comes from the fixture's Make, which configures it before it becomes active. Expected counts
 * follow from emission rate times elapsed time, limited by lifetime and the particle cap.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderTestScene.h"

namespace {

using namespace Engine;

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem* Make(float rate, float lifetime, int maxParticles = 1000) {
        GameObject* go = scene_.Create("Dust");
        // The object stays inactive while the fields are set, so the system first becomes active
        // with its rate, lifetime, cap and seed in place.
        go->SetActive(false);
        auto* system = go->AddComponent<ParticleSystem>();
        system->emissionRate = rate;
        system->startLifetime = lifetime;
        system->maxParticles = maxParticles;
        system->randomSeed = 7;
        go->SetActive(true);
        return system;
    }
    Testing::RenderTestScene scene_;
};

struct EmissionCase {
    float rate;
    float lifetime;
    int maxParticles;
    int frames;  // of 0.1 s
    int expected;
};

class ParticleEmission : public ParticleSystemTest, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(ParticleEmission, RateLifetimeAndCapDecideTheCount) {
    const EmissionCase c = GetParam();
    ParticleSystem* system = Make(c.rate, c.lifetime, c.maxParticles);
    scene_.Step(c.frames, 0.1);
    EXPECT_EQ(system->particleCount(), c.expected);
}

// At 25 a second, a 0.1 s frame is worth 2.5 particles, so four frames make 10; dropping the
// fraction each time would give 8. In the last case 20 are emitted, but those aged 0.4 s or more
// have outlived 0.35 s, which leaves 4.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleEmission,
                         ::testing::Values(EmissionCase{10, 100, 1000, 10, 10},  // one a frame
                                           EmissionCase{25, 100, 1000, 4, 10},   // fractions carry over
                                           EmissionCase{10, 100, 6, 10, 6},      // the cap holds
                                           EmissionCase{10, 0.35f, 1000, 20, 4}
                                           // only the young live: ages 0, 0.1, 0.2, 0.3
                                           ));

TEST_F(ParticleSystemTest, StopEndsEmissionWhileLiveParticlesFinish) {
    ParticleSystem* system = Make(10, 0.5f);
    scene_.Step(10, 0.1);
    ASSERT_TRUE(system->isPlaying());
    const int live = system->particleCount();
    system->Stop();
    EXPECT_FALSE(system->isPlaying());
    // One more frame lets the oldest particles expire while younger ones remain. The five frames
    // after that bring the time since Stop to 0.6 s, past the 0.5 s lifetime, so none can be left.
    scene_.Step(1, 0.1);
    EXPECT_LT(system->particleCount(), live);
    EXPECT_GT(system->particleCount(), 0);
    scene_.Step(5, 0.1);
    EXPECT_EQ(system->particleCount(), 0);
    system->Play();
    scene_.Step(1, 0.1);
    // One frame at 10 a second gives exactly one particle, so the time spent stopped must not be
    // made up in a burst.
    EXPECT_EQ(system->particleCount(), 1);
}

TEST_F(ParticleSystemTest, SetParticlesTakesEditedParticlesBackAndDropsDeadOnes) {
    ParticleSystem* system = Make(10, 100);
    scene_.Step(5, 0.1);
    // The buffer has three spare places, so the returned count, not the buffer's size, tells how
    // many entries are real. It is cut to that count before being handed back.
    std::vector<Particle> buffer(static_cast<std::size_t>(system->particleCount()) + 3);
    const int count = system->GetParticles(buffer);
    ASSERT_EQ(count, 5);
    buffer.resize(static_cast<std::size_t>(count));
    for (Particle& p : buffer) p.position.x += 100.0f;  // drift, as a turbulence effect would
    // No lifetime left marks this particle as dead, so only four of the five come back.
    buffer[0].remainingLifetime = 0.0f;
    system->SetParticles(buffer);
    std::vector<Particle> after(10);
    ASSERT_EQ(system->GetParticles(after), 4);
    // Every particle was moved by 100 in x; a limit of 90 proves that the edit was kept and still
    // allows for where each one started.
    for (int i = 0; i < 4; ++i) EXPECT_GT(after[static_cast<std::size_t>(i)].position.x, 90.0f);
}

TEST_F(ParticleSystemTest, ColourOverLifetimeBlendsItsKeys) {
    // A rate of 0 emits nothing; the colour is worked out for a particle made by hand.
    ParticleSystem* system = Make(0, 1);
    system->startColor = {1, 0.5f, 1, 1};
    system->colorOverLifetime = {{1, 1, 1, 1}, {0, 1, 0, 1}, {0, 0, 0, 0}};
    Particle p;
    p.startColor = system->startColor;
    p.startLifetime = 1;
    p.remainingLifetime = 1;
    EXPECT_EQ(system->ColorAt(p), (Color{1, 0.5f, 1, 1}));
    p.remainingLifetime = 0.75f;  // a quarter through: halfway between the first two keys
    // Three evenly spaced keys put the second at half the lifetime. Age 0.25 lies midway between
    // white and green, (0.5, 1, 0.5), and multiplying by the start colour (1, 0.5, 1) gives 0.5 in
    // each channel.
    EXPECT_EQ(system->ColorAt(p), (Color{0.5f, 0.5f, 0.5f, 1}));
    p.remainingLifetime = 0.0f;
    EXPECT_EQ(system->ColorAt(p).a, 0.0f);
}

TEST_F(ParticleSystemTest, DrawsOneCameraFacingQuadPerParticle) {
    ParticleSystem* system = Make(10, 100);
    system->startSize = 2;
    scene_.Step(3, 0.1);
    // The view is turned 45 degrees about y, so quads fixed to the world's axes would fail the
    // facing check.
    const Vector3 right = glm::normalize(Vector3(1, 0, 1)), up(0, 1, 0);
    const Mesh& mesh = system->BuildMesh(right, up);
    // Three particles take 4 vertices each, and two triangles of 3 indices each: 12 and 18.
    ASSERT_EQ(mesh.vertices.size(), 12u);
    ASSERT_EQ(mesh.triangles.size(), 18u);
    const Vector3 facing = glm::cross(right, up);
    for (std::size_t q = 0; q < 3; ++q) {
        const Vector3 a = mesh.vertices[q * 4], b = mesh.vertices[q * 4 + 1], c = mesh.vertices[q * 4 + 2];
        // The absolute value accepts either winding, so this checks the plane of the quad and not
        // which side is its front.
        EXPECT_NEAR(std::abs(glm::dot(glm::normalize(glm::cross(b - a, c - a)), facing)), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::length(c - b), 2.0f, 1e-4f);
    }
    for (const Vector3& v : mesh.vertices) EXPECT_TRUE(mesh.bounds().Contains(v));
}

}  // namespace
