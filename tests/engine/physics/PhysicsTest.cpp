/*
 * Runs sphere sweeps through small scenes and checks what is met first, how far away, and with
 * which normal and contact point. Each row of the table holds a function that builds its scene,
 * the query and the expected result; one parameterised test builds the scene in a fresh harness,
 * casts and compares. The distance is how far the sphere's centre travels, so with radius 0.5 it
 * falls short of the surface. Separate tests cover refused arguments and a radius of zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "tests/support/SceneHarness.h"

namespace {

using Engine::Vector3;

constexpr float tolerance = 1e-3f;
// Used by number, so these cases do not depend on which layer names are loaded.
constexpr int interactableLayer = 8;
const float root2 = std::sqrt(2.0f);

// Builds colliders into the harness's scene.
class ColliderScene {
public:
    // Keeps a reference only, so the harness must outlive this object. What is built belongs to
    // the harness's scene and stays when this helper is gone.
    explicit ColliderScene(Testing::SceneHarness& harness) : harness_(harness) {}

    Engine::BoxCollider* Box(const std::string& name, const Vector3& position,
                             const Vector3& size = {2, 2, 2}, const Vector3& euler = {0, 0, 0}) {
        Engine::GameObject* object = Place(name, position, euler);
        auto* box = object->AddComponent<Engine::BoxCollider>();
        box->size = size;
        return box;
    }
    Engine::SphereCollider* Sphere(const std::string& name, const Vector3& position, float radius) {
        auto* sphere = Place(name, position, {0, 0, 0})->AddComponent<Engine::SphereCollider>();
        sphere->radius = radius;
        return sphere;
    }
    // A 4 x 4 square facing -Z through the object's origin, as two triangles.
    Engine::MeshCollider* Quad(const std::string& name, const Vector3& position) {
        auto mesh = std::make_shared<Engine::Mesh>();
        mesh->vertices = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        auto* collider = Place(name, position, {0, 0, 0})->AddComponent<Engine::MeshCollider>();
        collider->sharedMesh = mesh;
        return collider;
    }
    // Sets the pose before the caller adds a collider. Scale is left alone, so cases that need one
    // set it afterwards.
    Engine::GameObject* Place(const std::string& name, const Vector3& position, const Vector3& euler) {
        Engine::GameObject* object = harness_.Create(name);
        object->transform()->position(position);
        object->transform()->eulerAngles(euler);
        return object;
    }

private:
    Testing::SceneHarness& harness_;
};

// The defaults sweep a sphere of radius 0.5 from the origin along +Z for 20 units; a case names
// only the fields it changes.
struct Query {
    Vector3 origin{0, 0, 0};
    float radius = 0.5f;
    Vector3 direction{0, 0, 1};
    float maxDistance = 20;
    int layerMask = Engine::Physics::DefaultRaycastLayers;
};

// A normal or point left unset is not compared, though the test still checks that the normal has
// unit length.
struct Expected {
    std::string collider;  // empty: nothing met
    float distance = 0;
    std::optional<Vector3> normal;
    std::optional<Vector3> point;
};

// The scene is given as a function because the table is made while tests are being registered,
// before a harness exists to build in.
struct SweepCase {
    std::string name;
    std::function<void(ColliderScene&)> build;
    Query query;
    Expected expected;
};

std::ostream& operator<<(std::ostream& out, const SweepCase& c) {
    return out << c.name;
}

std::vector<SweepCase> SweepCases() {
    // Normals point from the collider back to the sphere, against a sweep along +Z.
    const Vector3 towardsStart{0, 0, -1};
    return {
        {"BoxFace",
         [](ColliderScene& s) {
             // The near face is at 10 - 1 = 9, so the centre stops at 8.5 while the contact point
             // lies on the face at 9.
             s.Box("Box", {0, 0, 10});
         },
         {},
         {"Box", 8.5f, towardsStart, Vector3(0, 0, 9)}},
        {"BoxTurned45MeetsItsEdge",
         [](ColliderScene& s) {
             // Turned by 45 degrees, the box points an edge at the start. Half its diagonal is
             // about 1.414, so the edge is at 8.586 and the distance is 8.086.
             s.Box("Box", {0, 0, 10}, {2, 2, 2}, {0, 45, 0});
         },
         {},
         {"Box", 10 - root2 - 0.5f, towardsStart, Vector3(0, 0, 10 - root2)}},
        {"BoxScaledByItsObject",
         [](ColliderScene& s) {
             // Size 1 at scale 2 acts as size 2, so the result matches the plain box.
             s.Box("Box", {0, 0, 10}, {1, 1, 1})->transform()->localScale({2, 2, 2});
         },
         {},
         {"Box", 8.5f, towardsStart, {}}},
        {"BoxCenterTurnsWithItsObject",
         [](ColliderScene& s) {
             // The half turn about Y makes the offset of +2 point to -Z, so the middle is at 12 -
             // 2 = 10. Without the turn it would be at 14 and be met at 12.5.
             s.Box("Box", {0, 0, 12}, {2, 2, 2}, {0, 180, 0})->center = {0, 0, 2};
         },
         {},
         {"Box", 8.5f, towardsStart, {}}},
        {"BoxBesideThePath",
         [](ColliderScene& s) {
             // The box begins at x = 2 and the sphere reaches only x = 0.5.
             s.Box("Box", {3, 0, 10});
         },
         {},
         {}},
        {"BoxBehindTheStart",
         [](ColliderScene& s) {
             s.Box("Box", {0, 0, -10});
         },
         {},
         {}},
        {"Sphere",
         [](ColliderScene& s) {
             s.Sphere("Ball", {0, 0, 10}, 1);
         },
         {},
         {"Ball", 8.5f, towardsStart, {}}},
        {"SphereOffAxis",
         [](ColliderScene& s) {
             // Contact comes when the centres are 1 + 0.5 = 1.5 apart. With 1 of that sideways,
             // sqrt(2.25 - 1) = 1.118 is left along Z, so the distance is 8.882. The normal is the
             // line between the centres, divided by 1.5.
             s.Sphere("Ball", {1, 0, 10}, 1);
         },
         {},
         {"Ball", 10 - std::sqrt(1.25f), Vector3(-1, 0, -std::sqrt(1.25f)) / 1.5f, {}}},
        {"SphereStretchedTakesItsLargestScale",
         [](ColliderScene& s) {
             // A sphere stays round under uneven scale: the factor 4 on Y also applies along Z,
             // making the radius 2 and the distance 10 - 2 - 0.5 = 7.5. Stretched on Y alone it
             // would be met at 9.
             s.Sphere("Ball", {0, 0, 10}, 0.5f)->transform()->localScale({1, 4, 1});
         },
         {},
         {"Ball", 7.5f, towardsStart, {}}},
        {"Mesh",
         [](ColliderScene& s) {
             s.Quad("Quad", {0, 0, 10});
         },
         {},
         {"Quad", 9.5f, towardsStart, Vector3(0, 0, 10)}},
        {"MeshScaledByItsObject",
         [](ColliderScene& s) {
             // At scale 1 the square spans x from 1 to 5 and the sphere would pass it; at scale 2
             // it spans -1 to 7 and is met at 6 - 0.5 = 5.5.
             s.Quad("Quad", {3, 0, 6})->transform()->localScale({2, 2, 2});
         },
         {},
         {"Quad", 5.5f, towardsStart, {}}},
        {"NearestOfTwoWhateverTheOrder",
         [](ColliderScene& s) {
             // The farther collider is built first, so returning the first one made would fail.
             s.Box("Far", {0, 0, 10});
             s.Sphere("Near", {0, 0, 6}, 1);
         },
         {},
         {"Near", 4.5f, towardsStart, {}}},
        {"DirectionOfAnyLength",
         [](ColliderScene& s) {
             // The direction has length 5, but the distance stays in world units: 8.5 and not 8.5
             // / 5 = 1.7.
             s.Box("Box", {0, 0, 10});
         },
         {.direction = {0, 0, 5}},
         {"Box", 8.5f, towardsStart, {}}},
        {"DiagonalDirectionMeetsAnEdge",
         [](ColliderScene& s) {
             // The edge nearest the start is at x = z = 9, which is 9 * 1.414 = 12.728 away; less
             // the radius it is 12.228.
             s.Box("Box", {10, 0, 10});
         },
         {.direction = {1, 0, 1}},
         {"Box", 9 * root2 - 0.5f, Vector3(-1, 0, -1) / root2, Vector3(9, 0, 9)}},
        {"JustOutOfReach",
         [](ColliderScene& s) {
             // Contact would come at 8.5, just past the limit of 8.4. The limit applies to the
             // centre's travel, not to the sphere's front.
             s.Box("Box", {0, 0, 10});
         },
         {.maxDistance = 8.4f},
         {}},
        {"JustInReach",
         [](ColliderScene& s) {
             s.Box("Box", {0, 0, 10});
         },
         {.maxDistance = 8.6f},
         {"Box", 8.5f, {}, {}}},
        {"UnlimitedReach",
         [](ColliderScene& s) {
             // An infinite reach is a valid query, unlike an infinite origin: 400 - 1 - 0.5 =
             // 398.5.
             s.Box("Box", {0, 0, 400});
         },
         {.maxDistance = INFINITY},
         {"Box", 398.5f, towardsStart, {}}},
        {"EmptyWorld", [](ColliderScene&) {}, {}, {}},
        {"MaskSkipsALayer",
         [](ColliderScene& s) {
             // The pickup would be met first, at 3.5, if the mask did not leave out its layer.
             s.Box("Pickup", {0, 0, 5})->gameObject()->layer(interactableLayer);
             s.Box("Wall", {0, 0, 10});
         },
         {.layerMask = 1 << 0},
         {"Wall", 8.5f, {}, {}}},
        {"MaskSelectsALayer",
         [](ColliderScene& s) {
             // The mask has only bit 8, so the wall on layer 0 could not be met even if the pickup
             // were missing.
             s.Box("Pickup", {0, 0, 5})->gameObject()->layer(interactableLayer);
             s.Box("Wall", {0, 0, 10});
         },
         {.layerMask = 1 << interactableLayer},
         {"Pickup", 3.5f, {}, {}}},
        {"DefaultMaskMeetsUserLayers",
         [](ColliderScene& s) {
             s.Box("Pickup", {0, 0, 5})->gameObject()->layer(interactableLayer);
             s.Box("Wall", {0, 0, 10});
         },
         {},
         {"Pickup", 3.5f, {}, {}}},
        {"DefaultMaskSkipsIgnoreRaycast",
         [](ColliderScene& s) {
             // The default mask leaves this layer out, so no mask has to be given to pass through
             // it.
             s.Box("Ghost", {0, 0, 5})->gameObject()->layer(Engine::LayerMask::ignoreRaycastLayer);
             s.Box("Wall", {0, 0, 10});
         },
         {},
         {"Wall", 8.5f, {}, {}}},
        {"InactiveObjectSkipped",
         [](ColliderScene& s) {
             s.Box("Hidden", {0, 0, 5})->gameObject()->SetActive(false);
             s.Box("Wall", {0, 0, 10});
         },
         {},
         {"Wall", 8.5f, {}, {}}},
        {"InactiveParentSkipsChild",
         [](ColliderScene& s) {
             Engine::GameObject* parent = s.Place("Parent", {0, 0, 0}, {0, 0, 0});
             // The child itself stays active; it is skipped because its parent is not.
             s.Box("Child", {0, 0, 5})->transform()->SetParent(parent->transform());
             parent->SetActive(false);
             s.Box("Wall", {0, 0, 10});
         },
         {},
         {"Wall", 8.5f, {}, {}}},
        {"DisabledColliderSkipped",
         [](ColliderScene& s) {
             s.Box("Off", {0, 0, 5})->enabled(false);
             s.Box("Wall", {0, 0, 10});
         },
         {},
         {"Wall", 8.5f, {}, {}}},
        {"StartOverlapMovingInto",
         [](ColliderScene& s) {
             // The box covers z from 0 to 2 and the sphere reaches 0.5, so they overlap before any
             // movement and the distance is 0.
             s.Box("Box", {0, 0, 1});
         },
         {},
         {"Box", 0, {}, {}}},
        {"StartOverlapMovingAway",
         [](ColliderScene& s) {
             // Moving away does not excuse an overlap at the start. The normal and point come from
             // the face at z = 0, not from the direction of travel.
             s.Box("Box", {0, 0, 1});
         },
         {.direction = {0, 0, -1}},
         {"Box", 0, towardsStart, Vector3(0, 0, 0)}},
        {"StartOverlapMovingAlong",
         [](ColliderScene& s) {
             // The nearest face is at x = 1.2 - 1 = 0.2, inside the radius of 0.5. It faces -X, at
             // right angles to the movement.
             s.Box("Box", {1.2f, 0, 0});
         },
         {.direction = {0, 1, 0}},
         {"Box", 0, Vector3(-1, 0, 0), Vector3(0.2f, 0, 0)}},
        {"StartOverlapWithNoReach",
         [](ColliderScene& s) {
             // With no distance to travel the query still tests the place where the sphere stands.
             s.Sphere("Ball", {0, 0, 1}, 1);
         },
         {.maxDistance = 0},
         {"Ball", 0, towardsStart, {}}},
        {"StartOverlapWithNoDirection",
         [](ColliderScene& s) {
             // A direction of zero length is not refused: the square at 0.25 lies within the
             // radius and is reported at distance 0.
             s.Quad("Quad", {0, 0, 0.25f});
         },
         {.direction = {0, 0, 0}},
         {"Quad", 0, {}, {}}},
        {"MaskedStartOverlapIgnored",
         [](ColliderScene& s) {
             // The sphere starts inside this box, yet the mask applies to overlaps at the start as
             // well, so the wall is met at 4 - 1 - 0.5 = 2.5.
             s.Box("Ghost", {0, 0, 0})->gameObject()->layer(Engine::LayerMask::ignoreRaycastLayer);
             s.Box("Wall", {0, 0, 4});
         },
         {},
         {"Wall", 2.5f, {}, {}}},
        {"NearButApartIsNotOverlapping",
         [](ColliderScene& s) {
             // The box ends at z = -0.6 and the sphere at -0.5, so a gap of 0.1 must not count as
             // an overlap.
             s.Box("Box", {0, 0, -1.6f});
         },
         {.maxDistance = 0},
         {}},
        {"NoReachNoOverlap",
         [](ColliderScene& s) {
             // The near face is at 1 and the sphere reaches 0.5; with no movement the gap stays.
             s.Box("Box", {0, 0, 2});
         },
         {.maxDistance = 0},
         {}},
    };
}

class SphereCastSweep : public ::testing::TestWithParam<SweepCase> {
protected:
    // Made anew for each case, so no collider is left over from another row.
    Testing::SceneHarness harness;
};

TEST_P(SphereCastSweep, MeetsTheFirstColliderAlongTheWay) {
    const SweepCase& c = GetParam();
    ColliderScene scene(harness);
    // Nothing is stepped between building and casting, so the query has to find colliders made a
    // moment ago.
    c.build(scene);

    Engine::RaycastHit hit;
    const Query& q = c.query;
    const bool met =
        Engine::Physics::SphereCast(q.origin, q.radius, q.direction, q.maxDistance, hit, q.layerMask);

    // An empty name means that nothing may be met, and there is then no hit to look at.
    if (c.expected.collider.empty()) {
        EXPECT_FALSE(met) << "met " << (hit.collider ? hit.collider->gameObject()->name() : "?");
        return;
    }
    // Stops here on a miss, because the checks below follow the hit's collider pointer.
    ASSERT_TRUE(met);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected.collider);
    EXPECT_EQ(hit.transform, hit.collider->transform());
    EXPECT_NEAR(hit.distance, c.expected.distance, tolerance);
    // Checked for each hit, which is all that is asked of the normal in overlap cases that state
    // none.
    EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
    if (c.expected.normal) {
        // Normals and points are given a looser limit, 1e-2, than the distance.
        EXPECT_NEAR(glm::distance(hit.normal, *c.expected.normal), 0.0f, 1e-2f)
            << hit.normal.x << ", " << hit.normal.y << ", " << hit.normal.z;
    }
    if (c.expected.point) {
        EXPECT_NEAR(glm::distance(hit.point, *c.expected.point), 0.0f, 1e-2f)
            << hit.point.x << ", " << hit.point.y << ", " << hit.point.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, SphereCastSweep, ::testing::ValuesIn(SweepCases()),
                         [](const auto& param) { return param.param.name; });

class SphereCastArguments : public ::testing::Test {
protected:
    Testing::SceneHarness harness;
};

TEST_F(SphereCastArguments, BrokenQueriesMeetNothingAndAreLoggedOnce) {
    // The box overlaps the start of these sweeps, so a sound query from the origin would meet it
    // at once and a miss there means the query was refused.
    ColliderScene(harness).Box("Box", {0, 0, 1});
    Engine::RaycastHit hit;
    // A marker value that shows whether a refused query writes to the hit.
    hit.distance = 42;

    EXPECT_FALSE(Engine::Physics::SphereCast({0, 0, 0}, -1, {0, 0, 1}, 5, hit));
    EXPECT_FALSE(Engine::Physics::SphereCast({0, 0, 0}, NAN, {0, 0, 1}, 5, hit));
    EXPECT_FALSE(Engine::Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, -1, hit));
    EXPECT_FALSE(Engine::Physics::SphereCast({0, 0, 0}, 0.5f, {0, NAN, 1}, 5, hit));
    EXPECT_FALSE(Engine::Physics::SphereCast({INFINITY, 0, 0}, 0.5f, {0, 0, 1}, 5, hit));

    EXPECT_EQ(hit.distance, 42) << "a refused query leaves the hit alone";
    // Five refusals for different reasons share one log entry.
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Error, "SphereCast"), 1);
}

TEST_F(SphereCastArguments, ZeroRadiusActsAsARay) {
    ColliderScene(harness).Box("Box", {0, 0, 10});
    Engine::RaycastHit hit;
    // With no radius to take off, the distance is that of the face itself: 10 - 1 = 9. Zero is
    // allowed, while a negative radius is refused.
    ASSERT_TRUE(Engine::Physics::SphereCast({0, 0, 0}, 0, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 9, tolerance);
}

}  // namespace
