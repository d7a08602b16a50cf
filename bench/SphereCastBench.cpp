// The craft's probe against a stretch of tube: 150 colliders spread along 500 units.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

using Engine::Vector3;

// The stretch is 10 x 50 = 500 units long and holds 10 x 15 = 150 colliders. BM_SphereCastStill
// writes the 500 out as a literal, so it has to follow any change here.
constexpr int pieceCount = 10;
constexpr float pieceLength = 50;
constexpr int collidersPerPiece = 15;
constexpr float rideRadius = 8;
constexpr float probeRadius = 0.5f;
constexpr float probeDistance = 2.0f;  // 1.25 x 40 units/s x 0.02 s + the sphere's diameter

// A closed slab 2 wide, 2 high and 1 deep, made of 8 corners and 12 triangles. Its base lies at
// local y = 0, so a fin placed at rideRadius reaches inwards from radius 8 to 6.
std::shared_ptr<Engine::Mesh> FinMesh() {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->vertices = {{-1, 0, 0}, {1, 0, 0}, {1, 2, 0}, {-1, 2, 0},
                      {-1, 0, 1}, {1, 0, 1}, {1, 2, 1}, {-1, 2, 1}};
    mesh->triangles = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                       3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
    return mesh;
}

// Ten pieces of tube, each a parent holding boxes, spheres and mesh fins at random turns about the axis.
class TubeStretch {
public:
    TubeStretch() {
        Engine::Scene& scene = runtime_.Scenes().ActiveScene();
        const auto fin = FinMesh();
        std::uint32_t seed = 12345;
        // The fixed seed gives every TubeStretch the same layout, which keeps runs comparable. The
        // unsigned product wraps at 32 bits, and the top 24 bits, which a float holds exactly,
        // become a value from 0 up to but not including 1.
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int p = 0; p < pieceCount; ++p) {
            Engine::GameObject* piece = scene.CreateObject("Piece");
            piece->transform()->position({0, 0, p * pieceLength});
            pieces_.push_back(piece->transform());
            for (int c = 0; c < collidersPerPiece; ++c) {
                Engine::GameObject* obstacle = scene.CreateObject("Obstacle", piece->transform());
                const float angle = next() * 360.0f;
                obstacle->transform()->localEulerAngles({0, 0, angle});
                // The offset is turned by the same angle as the obstacle, so its local y points at
                // the axis: 0° puts it at the bottom, 180° at the top. Along z the obstacles stand
                // 50 / 15 = 3.33 units apart.
                obstacle->transform()->localPosition(
                    Engine::Transform::FromEuler({0, 0, angle}) *
                    Vector3(0, -rideRadius, c * pieceLength / collidersPerPiece));
                switch (c % 3) {
                    case 0:
                        obstacle->AddComponent<Engine::BoxCollider>()->size = {3, 2, 1};
                        break;
                    case 1:
                        obstacle->AddComponent<Engine::SphereCollider>()->radius = 1;
                        break;
                    default:
                        // All 50 fins share this one mesh.
                        obstacle->AddComponent<Engine::MeshCollider>()->sharedMesh = fin;
                        break;
                }
            }
        }
        // Takes in the new colliders now, so the first timed query does not pay for the setup and
        // BM_SyncUnmoved starts with nothing moved.
        Engine::Physics::SyncTransforms();
    }

    void Scroll(float dz) {
        for (Engine::Transform* piece : pieces_) {
            Vector3 at = piece->localPosition();
            at.z -= dz;
            // A piece wraps only once it lies wholly behind z = 0, and moving it by the full 500
            // keeps the spacing: -50.4 becomes 449.6. It wraps once a call, so dz must not exceed
            // 500.
            if (at.z < -pieceLength) at.z += pieceCount * pieceLength;
            piece->localPosition(at);
        }
    }

    // The craft rides at the bottom of the tube; probes sample the whole stretch.
    static bool Probe(float z, int& met) {
        // The centre starts one radius back, so the sphere's front sweeps from z to z + 2.
        Engine::RaycastHit hit;
        const bool found = Engine::Physics::SphereCast({0, -rideRadius, z - probeRadius}, probeRadius,
                                                       {0, 0, 1}, probeDistance, hit);
        met += found ? 1 : 0;
        return found;
    }

private:
    Engine::Runtime runtime_;
    // Not owned: the transforms belong to objects in runtime_'s scene.
    std::vector<Engine::Transform*> pieces_;
};

void BM_SphereCastStill(benchmark::State& state) {
    TubeStretch tube;
    int met = 0;
    int i = 0;
    for (auto _ : state) {
        // 37 shares no factor with 500, so the probe visits each whole z from 0 to 499 once before
        // repeating: 0, 37, 74 and so on, with i = 14 wrapping to 18.
        const float z = static_cast<float>((i++ * 37) % 500);
        benchmark::DoNotOptimize(TubeStretch::Probe(z, met));
    }
    // Averaged over the iterations, this is the share of probes that hit something, from 0 to 1.
    state.counters["met"] = benchmark::Counter(met, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SphereCastStill);

// Every piece scrolls before each probe, as in play: 150 moved colliders synced per query.
void BM_SphereCastScrolling(benchmark::State& state) {
    TubeStretch tube;
    int met = 0;
    for (auto _ : state) {
        // 0.8 is one 0.02 s step at 40 units/s; the tube comes round to its starting place after
        // 625 scrolls.
        tube.Scroll(0.8f);
        benchmark::DoNotOptimize(TubeStretch::Probe(0, met));
    }
    state.counters["met"] = benchmark::Counter(met, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SphereCastScrolling);

// The check before each query when nothing moved.
void BM_SyncUnmoved(benchmark::State& state) {
    TubeStretch tube;
    for (auto _ : state) Engine::Physics::SyncTransforms();
}
BENCHMARK(BM_SyncUnmoved);

}  // namespace
