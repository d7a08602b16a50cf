/*
 * Checks that physics queries see colliders as they are now: after moves, reparenting, scaling,
 * shape edits, disabling, destruction and mesh changes, mostly with no frame step between the
 * change and the query. The fixtures place shapes along +Z and sweep one fixed sphere at them, so
 * each expected distance is the shape's near side minus the sphere's radius of 0.5. Queries name
 * no world: they go to the runtime of the harness in force, which one test swaps for a while.
 * Faulty transforms, sizes and meshes must drop out of queries and be logged without flooding the
 * log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/AssetDatabase.h"
#include "tests/support/SceneHarness.h"

namespace {

using Engine::Vector3;

constexpr float tolerance = 1e-3f;

// Colliders on the Z axis, probed by the craft's kind of sweep: radius 0.5 from the origin along +Z.
class ColliderSync : public ::testing::Test {
protected:
    // A 2-unit cube centred at z. At z = 10 its near face is at 9, and the sphere's centre stops
    // half a unit earlier, at 8.5.
    Engine::BoxCollider* Box(const char* name, float z) {
        Engine::GameObject* object = harness.Create(name);
        object->transform()->position({0, 0, z});
        auto* box = object->AddComponent<Engine::BoxCollider>();
        box->size = {2, 2, 2};
        return box;
    }

    // Distance to the first collider met within 100 units, if any.
    static std::optional<float> Probe(const char* expectedName = nullptr) {
        Engine::RaycastHit hit;
        // A miss comes back as nullopt, which callers turn into -1 with value_or; no expected
        // distance is negative, so a miss fails the comparison and needs no check of its own.
        if (!Engine::Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, hit)) return std::nullopt;
        if (expectedName != nullptr) {
            // A wrong name fails the test but does not end it, so the distance is still returned
            // and reported.
            EXPECT_EQ(hit.collider->gameObject()->name(), expectedName);
        }
        return hit.distance;
    }

    Testing::SceneHarness harness;
};

TEST_F(ColliderSync, MovedColliderIsMetAtItsNewPlace) {
    Engine::BoxCollider* box = Box("Wall", 10);
    ASSERT_NEAR(Probe("Wall").value_or(-1), 8.5f, tolerance);

    // No Step follows, so the query itself has to pick up the new position: 20 - 1 - 0.5 = 18.5.
    box->transform()->position({0, 0, 20});
    EXPECT_NEAR(Probe("Wall").value_or(-1), 18.5f, tolerance);

    box->transform()->position({0, 0, 4});
    // The same must hold when a frame runs between the move and the query: 4 - 1 - 0.5 = 2.5.
    harness.Step();
    EXPECT_NEAR(Probe("Wall").value_or(-1), 2.5f, tolerance);
}

TEST_F(ColliderSync, MovingAParentMovesItsColliders) {
    Engine::GameObject* piece = harness.Create("Piece");
    // The parent is still at the origin, so attaching the wall leaves it at z = 10.
    Box("Wall", 10)->transform()->SetParent(piece->transform());
    ASSERT_NEAR(Probe().value_or(-1), 8.5f, tolerance);

    // Only the parent moves; the wall follows to z = 5 and is met at 5 - 1 - 0.5 = 3.5.
    piece->transform()->position({0, 0, -5});
    EXPECT_NEAR(Probe().value_or(-1), 3.5f, tolerance);

    // Turned half round about X, the wall now lies behind the start.
    piece->transform()->position({0, 0, 0});
    // The turn takes the wall from z = 10 to z = -10, and the sweep runs along +Z only.
    piece->transform()->eulerAngles({180, 0, 0});
    EXPECT_FALSE(Probe());
}

TEST_F(ColliderSync, ScalingAParentScalesItsColliders) {
    Engine::GameObject* piece = harness.Create("Piece");
    piece->transform()->position({0, 0, 10});
    Engine::BoxCollider* box = Box("Wall", 10);
    // Attaching keeps the wall's world position, so its local position becomes zero. Had it kept
    // its local z of 10, it would now stand at 20 and the next check would fail.
    box->transform()->SetParent(piece->transform());
    ASSERT_NEAR(Probe().value_or(-1), 8.5f, tolerance);

    // Half the depth grows from 1 to 3 about z = 10, so the near face is at 7 and the distance is
    // 6.5.
    piece->transform()->localScale({1, 1, 3});
    EXPECT_NEAR(Probe().value_or(-1), 6.5f, tolerance);
}

TEST_F(ColliderSync, ChangedShapeFieldsTakeEffect) {
    Engine::BoxCollider* box = Box("Wall", 10);
    ASSERT_NEAR(Probe().value_or(-1), 8.5f, tolerance);

    // These are plain field writes with no call to announce them. Half the depth is now 3, giving
    // 10 - 3 - 0.5 = 6.5.
    box->size = {2, 2, 6};
    EXPECT_NEAR(Probe().value_or(-1), 6.5f, tolerance);
    // The offset adds to the object's position: the middle is at 12, the near face at 9 and the
    // distance 8.5.
    box->center = {0, 0, 2};
    EXPECT_NEAR(Probe().value_or(-1), 8.5f, tolerance);

    Engine::GameObject* ball = harness.Create("Ball");
    ball->transform()->position({0, 0, 5});
    auto* sphere = ball->AddComponent<Engine::SphereCollider>();
    // Relies on the default radius of 0.5: 5 - 0.5 - 0.5 = 4. With radius 2 it becomes 5 - 2 - 0.5
    // = 2.5.
    ASSERT_NEAR(Probe("Ball").value_or(-1), 4.0f, tolerance);
    sphere->radius = 2;
    EXPECT_NEAR(Probe("Ball").value_or(-1), 2.5f, tolerance);
}

TEST_F(ColliderSync, CollidersLeaveAndRejoinWithTheirObject) {
    Engine::BoxCollider* nearWall = Box("Near", 5);
    Box("Far", 10);
    ASSERT_NEAR(Probe("Near").value_or(-1), 3.5f, tolerance);

    // With the near wall out of the way the sweep reaches the far one, which shows that only this
    // collider has left.
    nearWall->enabled(false);
    EXPECT_NEAR(Probe("Far").value_or(-1), 8.5f, tolerance);
    nearWall->enabled(true);
    EXPECT_NEAR(Probe("Near").value_or(-1), 3.5f, tolerance);

    nearWall->gameObject()->SetActive(false);
    EXPECT_NEAR(Probe("Far").value_or(-1), 8.5f, tolerance);
    // Moved while inactive: met where it is now once it comes back.
    nearWall->transform()->position({0, 0, 7});
    // Coming back must use the position set while inactive: 7 - 1 - 0.5 = 5.5, where the old place
    // would give 3.5.
    nearWall->gameObject()->SetActive(true);
    EXPECT_NEAR(Probe("Near").value_or(-1), 5.5f, tolerance);
}

TEST_F(ColliderSync, DestroyedColliderIsGoneAtOnce) {
    Engine::BoxCollider* nearWall = Box("Near", 5);
    Engine::BoxCollider* farWall = Box("Far", 10);

    // Destroys the whole object, and no Step runs before the query, so the collider must leave the
    // world at the call itself.
    Engine::Object::Destroy(nearWall->gameObject());
    EXPECT_NEAR(Probe("Far").value_or(-1), 8.5f, tolerance) << "within the same frame";
    // Destroys only the component this time; its object stays, yet nothing may be met.
    Engine::Object::Destroy(farWall);
    EXPECT_FALSE(Probe());
    // Stepping a frame must not bring either collider back.
    harness.Step();
    EXPECT_FALSE(Probe());
}

TEST_F(ColliderSync, NonFiniteTransformOrSizeIsLoggedAndMeetsNothingUntilFixed) {
    Engine::BoxCollider* box = Box("Wall", 10);
    // Stands behind the wall to show that the sweep goes on past a faulty collider: 30 - 1 - 0.5 =
    // 28.5.
    Box("Far", 30);

    box->transform()->position({0, NAN, 10});
    EXPECT_NEAR(Probe("Far").value_or(-1), 28.5f, tolerance);
    // A second fault while the first still stands. Both queries together log one error, so the
    // report comes once per broken spell and not once per query or per fault.
    box->transform()->localScale({INFINITY, 1, 1});
    EXPECT_NEAR(Probe("Far").value_or(-1), 28.5f, tolerance);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Error, "'Wall' has a non-finite"), 1);

    // Both faults have to be mended before the wall is met again.
    box->transform()->position({0, 0, 10});
    box->transform()->localScale({1, 1, 1});
    EXPECT_NEAR(Probe("Wall").value_or(-1), 8.5f, tolerance);

    // Having been whole in between, the wall is reported anew when it breaks again, which makes
    // the count 2. A bad size is logged with the same words as a bad transform.
    box->size = {2, NAN, 2};
    EXPECT_NEAR(Probe("Far").value_or(-1), 28.5f, tolerance);
    box->size = {2, 2, 2};
    EXPECT_NEAR(Probe("Wall").value_or(-1), 8.5f, tolerance);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Error, "'Wall' has a non-finite"), 2);
}

TEST_F(ColliderSync, InstantiatedCopiesCollideWhereTheyArePlaced) {
    Engine::BoxCollider* original = Box("Wall", 30);
    original->size = {2, 2, 4};
    // The copy is then moved on its own. It is met at 10 - 2 - 0.5 = 7.5, which needs both its own
    // place and the copied depth of 4; the original stays at 30.
    Engine::GameObject* copy = Engine::Object::Instantiate(*original->gameObject());
    copy->transform()->position({0, 0, 10});

    ASSERT_NEAR(Probe().value_or(-1), 7.5f, tolerance);
    EXPECT_EQ(copy->GetComponent<Engine::BoxCollider>()->size, Vector3(2, 2, 4));
}

TEST_F(ColliderSync, EachRuntimeHasItsOwnWorld) {
    Box("Wall", 10);
    {
        // While this harness lives, queries go to its runtime; when it goes at the end of the
        // block, the outer runtime and its wall are in force again.
        Testing::SceneHarness other;
        EXPECT_FALSE(Probe()) << "another runtime's collider";
        Engine::GameObject* ball = other.Create("Ball");
        ball->transform()->position({0, 0, 3});
        ball->AddComponent<Engine::SphereCollider>();
        EXPECT_NEAR(Probe("Ball").value_or(-1), 2.0f, tolerance);
    }
    EXPECT_NEAR(Probe("Wall").value_or(-1), 8.5f, tolerance);
}

TEST_F(ColliderSync, LoadedFromASceneFileWithNamedLayersAndAMeshAsset) {
    auto fin = std::make_shared<Engine::Mesh>();
    fin->vertices = {{-2, -2, 0}, {2, -2, 0}, {0, 2, 0}};
    fin->triangles = {0, 1, 2};
    // Added before the scene is loaded, because the scene refers to the mesh by this path.
    Engine::AssetDatabase::Add("test/physics-fin.mesh", fin);
    harness.LoadScene(R"({"objects": [
        {"name": "Pickup", "layer": "Interactable", "transform": {"localPosition": [0, 0, 10]},
         "components": [{"type": "BoxCollider", "fields": {"center": [0, 0, -1], "size": [2, 2, 2]}}]},
        {"name": "Fin", "transform": {"localPosition": [0, 0, 12]},
         "components": [{"type": "MeshCollider", "fields": {"sharedMesh": "test/physics-fin.mesh"}}]}
    ]})");

    Engine::RaycastHit hit;
    // The pickup's offset puts its middle at 10 - 1 = 9 and its near face at 8, so the distance is
    // 7.5.
    ASSERT_TRUE(Engine::Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 20, hit,
                                            Engine::LayerMask::GetMask("Interactable")));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Pickup");
    EXPECT_NEAR(hit.distance, 7.5f, tolerance);
    // The fin names no layer and so is on Default. The pickup stands in front of it, so reaching
    // 12 - 0.5 = 11.5 also proves that the mask skips the pickup.
    ASSERT_TRUE(Engine::Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 20, hit,
                                            Engine::LayerMask::GetMask("Default")));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Fin");
    EXPECT_NEAR(hit.distance, 11.5f, tolerance);
    // Compares pointers: the collider holds the very mesh that was added and not a copy.
    EXPECT_EQ(dynamic_cast<Engine::MeshCollider*>(hit.collider)->sharedMesh, fin);
}

// Adds mesh colliders to the same sweep. A flat mesh has no depth, so it is met at the object's z
// plus the mesh's own z, less 0.5.
class MeshColliderSync : public ColliderSync {
protected:
    // A 4 x 4 square facing -Z at local z.
    static std::shared_ptr<Engine::Mesh> Quad(float z) {
        auto mesh = std::make_shared<Engine::Mesh>();
        mesh->name = "Quad";
        mesh->vertices = {{-2, -2, z}, {2, -2, z}, {2, 2, z}, {-2, 2, z}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        return mesh;
    }
    // The collider shares ownership of the mesh; null is allowed and leaves it without a shape.
    Engine::MeshCollider* MeshObject(const char* name, float z, std::shared_ptr<Engine::Mesh> mesh) {
        Engine::GameObject* object = harness.Create(name);
        object->transform()->position({0, 0, z});
        auto* collider = object->AddComponent<Engine::MeshCollider>();
        collider->sharedMesh = std::move(mesh);
        return collider;
    }
};

TEST_F(MeshColliderSync, SharedMeshServesEveryCollider) {
    auto quad = Quad(0);
    MeshObject("Far", 12, quad);
    Engine::MeshCollider* nearOne = MeshObject("Near", 6, quad);
    ASSERT_NEAR(Probe("Near").value_or(-1), 5.5f, tolerance);

    // Removing one user of the mesh must leave the other's shape whole: 12 - 0.5 = 11.5.
    Engine::Object::Destroy(nearOne->gameObject());
    EXPECT_NEAR(Probe("Far").value_or(-1), 11.5f, tolerance);
}

TEST_F(MeshColliderSync, EditedMeshIsRebuiltOnceMarkedChanged) {
    auto quad = Quad(0);
    MeshObject("Quad", 10, quad);
    ASSERT_NEAR(Probe().value_or(-1), 9.5f, tolerance);

    for (Vector3& v : quad->vertices) v.z = -4;
    // The collider still points to the same mesh, so this call is what announces the edit. The
    // square is then at 10 - 4 = 6 and is met at 5.5.
    quad->MarkChanged();
    EXPECT_NEAR(Probe().value_or(-1), 5.5f, tolerance);
}

TEST_F(MeshColliderSync, SwappedMeshTakesEffect) {
    Engine::MeshCollider* collider = MeshObject("Quad", 10, nullptr);
    EXPECT_FALSE(Probe()) << "no mesh yet";

    // Giving the collider another mesh needs no MarkChanged: 10 + 2 - 0.5 = 11.5, and with the
    // square at -2 it is 7.5.
    collider->sharedMesh = Quad(2);
    EXPECT_NEAR(Probe().value_or(-1), 11.5f, tolerance);
    collider->sharedMesh = Quad(-2);
    EXPECT_NEAR(Probe().value_or(-1), 7.5f, tolerance);
}

TEST_F(MeshColliderSync, FlattenedToZeroScaleMeetsNothing) {
    Engine::MeshCollider* collider = MeshObject("Quad", 10, Quad(0));
    // Squashes the square to a line that still crosses the sweep's path. With no area left it
    // counts as no shape, until the scale is restored.
    collider->transform()->localScale({1, 0, 1});
    EXPECT_FALSE(Probe());
    collider->transform()->localScale({1, 1, 1});
    EXPECT_NEAR(Probe().value_or(-1), 9.5f, tolerance);
}

TEST_F(MeshColliderSync, BrokenTrianglesAreLoggedAndMeetNothing) {
    auto outOfRange = Quad(0);
    // The first triangle is sound, but index 9 with only four vertices rules out the whole mesh.
    outOfRange->triangles = {0, 1, 2, 0, 2, 9};
    auto ragged = Quad(0);
    // Four indices make one triangle and a leftover.
    ragged->triangles = {0, 1, 2, 0};
    MeshObject("OutOfRange", 5, outOfRange);
    MeshObject("Ragged", 6, ragged);
    // Farthest of the three, so it is met only if neither broken mesh stops the sweep.
    MeshObject("Good", 10, Quad(0));

    EXPECT_NEAR(Probe("Good").value_or(-1), 9.5f, tolerance);
    // Asks again so that the counts below show each broken mesh logged once and not at each query.
    EXPECT_NEAR(Probe("Good").value_or(-1), 9.5f, tolerance);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Error, "refers to vertex 9 of 4"), 1);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Error, "not a multiple of 3"), 1);
    EXPECT_TRUE(harness.log().Contains("Ragged"));
}

}  // namespace
