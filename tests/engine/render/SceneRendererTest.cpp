/*
 * Renders small scenes into a headless device and checks which draws come out, in what order and
 * with what counts. Tests place cameras and boxes, then either call Frame(), which renders and
 * ends one frame directly, or attach a RenderModule and step the runtime so that the module does
 * both. A recorded draw is identified by mesh, material and matrix, so NameOf matches it back to a
 * renderer. The last test submits no frame and checks that a renderer's own copies leave shared
 * assets alone.
 */
#include <gtest/gtest.h>

#include "engine/render/HeadlessDevice.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SceneRenderer.h"
#include "tests/engine/render/RenderTestScene.h"

namespace {

using namespace Engine;

// Frames submitted to the headless device, which keeps every draw of the frame.
class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1280, 720); }
    // Ends the frame before reading its draws. The result is a reference, so use it before
    // rendering again.
    const std::vector<HeadlessDevice::Record>& Frame() {
        renderer_.RenderAll(device_, Screen::width(), Screen::height());
        device_.EndFrame();
        return device_.Draws();
    }
    static std::shared_ptr<Material> MaterialIn(RenderQueue queue) {
        auto material = std::make_shared<Material>(std::make_shared<Shader>());
        material->queue(queue);
        return material;
    }
    // The default argument is evaluated on each call, so Box runs again for every renderer added
    // without a mesh.
    MeshRenderer* Add(const char* name, const Vector3& at, std::shared_ptr<Material> material,
                      std::shared_ptr<Mesh> mesh = MeshGenerator::Box({})) {
        return scene_.AddRenderer(name, std::move(mesh), std::move(material), at);
    }
    // Mesh, material and position must all match, with the position read from element 3 of the
    // matrix. Two renderers equal in all three would both get the first one's name, so tests that
    // use names keep them distinct.
    static std::string NameOf(const HeadlessDevice::Record& record,
                              const std::vector<MeshRenderer*>& renderers) {
        for (MeshRenderer* r : renderers) {
            if (r->DrawnMesh() == record.command.mesh && r->sharedMaterial.get() == record.command.material &&
                r->transform()->position() == Vector3(record.command.objectToWorld[3])) {
                return r->name();
            }
        }
        return "?";
    }

    // Declared first and so destroyed last, after the renderer and the device that were given its
    // objects.
    Testing::RenderTestScene scene_;
    HeadlessDevice device_;
    SceneRenderer renderer_;
};

// Outside and Widened share the position (200, 0, 50) and differ in bounds. An x extent of 200
// around x = 200 reaches back to x = 0, straight ahead of the camera, so Widened draws while
// Outside is culled. Behind is culled as well, which gives two drawn and two culled.
TEST_F(SceneRendererTest, CullsByWorldBoundsIncludingWidenedOnes) {
    scene_.AddCamera();
    // Far off to the side: the box itself is outside the view.
    auto outside = Add("Outside", {200, 0, 50}, MaterialIn(RenderQueue::Opaque));
    auto widenedMesh = MeshGenerator::Box({});
    Bounds widened = widenedMesh->bounds();
    widened.extents.x = 200;  // as a bent piece widens its bounds to cover where the shader moves it
    widenedMesh->bounds(widened);
    Add("Widened", {200, 0, 50}, MaterialIn(RenderQueue::Opaque), widenedMesh);
    Add("Behind", {0, 0, -20}, MaterialIn(RenderQueue::Opaque));
    Add("Ahead", {0, 0, 20}, MaterialIn(RenderQueue::Opaque));

    std::vector<std::string> drawn;
    const auto renderers = MeshRenderer::Active();
    for (const auto& record : Frame()) drawn.push_back(NameOf(record, renderers));
    // Sorted because this test is about which boxes survive, not the order they are drawn in.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"Ahead", "Widened"}));
    EXPECT_EQ(device_.LastFrame().culled, 2);
    EXPECT_EQ(device_.LastFrame().drawCalls, 2);
    (void)outside;
}

// Boxes are added in mixed order, so the result cannot come from insertion order. The queue
// decides before distance does: opaque at 10 then 40, glass at 35 then 6, glow at 30 then 5.
// GlowFar is farther away than GlassNear and still draws after it.
TEST_F(SceneRendererTest, OpaqueFrontToBackThenTransparentAndAdditiveBackToFront) {
    scene_.AddCamera();
    auto opaque = MaterialIn(RenderQueue::Opaque);
    auto glass = MaterialIn(RenderQueue::Transparent);
    auto glow = MaterialIn(RenderQueue::Additive);
    Add("GlowNear", {0, 0, 5}, glow);
    Add("GlassNear", {0, 0, 6}, glass);
    Add("OpaqueFar", {0, 0, 40}, opaque);
    Add("GlowFar", {0, 0, 30}, glow);
    Add("GlassFar", {0, 0, 35}, glass);
    Add("OpaqueNear", {0, 0, 10}, opaque);

    std::vector<std::string> order;
    const auto renderers = MeshRenderer::Active();
    for (const auto& record : Frame()) order.push_back(NameOf(record, renderers));
    EXPECT_EQ(order, (std::vector<std::string>{"OpaqueNear", "OpaqueFar", "GlassFar", "GlassNear", "GlowFar",
                                               "GlowNear"}));
}

// All three boxes share one visible position, so only the disabled component and the inactive
// object can explain the two missing draws.
TEST_F(SceneRendererTest, DisabledAndInactiveRenderersAreNotDrawn) {
    scene_.AddCamera();
    Add("Shown", {0, 0, 10}, MaterialIn(RenderQueue::Opaque));
    Add("Disabled", {0, 0, 10}, MaterialIn(RenderQueue::Opaque))->enabled(false);
    Add("Inactive", {0, 0, 10}, MaterialIn(RenderQueue::Opaque))->gameObject()->SetActive(false);
    EXPECT_EQ(Frame().size(), 1u);
}

// The overlay is created first but has the higher depth, so sorting by depth has to move it to
// index 1. Its Depth clear flag keeps the colours drawn by the camera before it. One box seen by
// two cameras gives two draws.
TEST_F(SceneRendererTest, EveryCameraDrawsInDepthOrderAndMainIsTheLowest) {
    Camera* overlay = scene_.AddCamera();
    overlay->depth = 5;
    overlay->clearFlags = CameraClearFlags::Depth;
    Camera* first = scene_.AddCamera();
    first->depth = -1;
    Add("Box", {0, 0, 10}, MaterialIn(RenderQueue::Opaque));
    const auto& draws = Frame();
    ASSERT_EQ(device_.Cameras().size(), 2u);
    EXPECT_TRUE(device_.Cameras()[0].clearColor);
    EXPECT_FALSE(device_.Cameras()[1].clearColor);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].camera, 0);
    EXPECT_EQ(draws[1].camera, 1);
    EXPECT_EQ(Camera::main(), first);
}

TEST_F(SceneRendererTest, RenderModuleSubmitsAndClosesEachFrame) {
    scene_.AddCamera();
    Add("Box", {0, 0, 10}, MaterialIn(RenderQueue::Opaque));
    RenderModule module(device_);
    scene_.runtime().AddModule(&module);
    scene_.Step(3);
    // The module is a local, so it must leave the runtime before it goes out of scope.
    scene_.runtime().RemoveModule(&module);
    EXPECT_EQ(device_.FramesEnded(), 3);
    EXPECT_EQ(device_.LastFrame().drawCalls, 1);
    EXPECT_EQ(RenderDevice::Current(), &device_);
}

TEST_F(SceneRendererTest, AFrameTheCoverHidesDrawsNoCameraButStillOpensAndEnds) {
    scene_.AddCamera();
    Add("Box", {0, 0, 10}, MaterialIn(RenderQueue::Opaque));
    RenderModule module(device_);
    bool covered = true;
    // Captures by reference, so changing the flag below takes effect on the next frame without
    // setting the query again.
    module.CoverQuery([&covered] { return covered; });
    scene_.runtime().AddModule(&module);
    scene_.Step();
    EXPECT_EQ(device_.FramesEnded(), 1);
    EXPECT_EQ(device_.LastFrame().drawCalls, 0);
    EXPECT_TRUE(device_.Cameras().empty());
    covered = false;
    scene_.Step();
    scene_.runtime().RemoveModule(&module);
    EXPECT_EQ(device_.FramesEnded(), 2);
    EXPECT_EQ(device_.LastFrame().drawCalls, 1) << "drawn again once the cover lifts";
}

// Calling material() gives the renderer its own copy and stores it in that renderer's
// sharedMaterial, so later calls return the same pointer. Renderer B still holds the original,
// which stays red.
TEST(RendererInstances, MaterialAndMeshCopiesAreMadeOnceAndLeaveTheSharedAssetAlone) {
    Testing::RenderTestScene scene;
    auto shared = std::make_shared<Material>();
    shared->color({1, 0, 0, 1});
    auto mesh = MeshGenerator::Box({});
    MeshRenderer* a = scene.AddRenderer("A", mesh, shared, {0, 0, 0});
    MeshRenderer* b = scene.AddRenderer("B", mesh, shared, {0, 0, 0});

    Material* instance = a->material();
    instance->color({0, 1, 0, 1});
    EXPECT_EQ(a->material(), instance);
    EXPECT_EQ(a->sharedMaterial.get(), instance);
    EXPECT_EQ(shared->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(b->sharedMaterial, shared);

    // The mesh follows the same rule through the filter: moving a vertex of A's copy leaves the
    // original mesh, which B still draws, unchanged.
    auto* filter = a->GetComponent<MeshFilter>();
    Mesh* own = filter->mesh();
    own->vertices[0] = Vector3(50.0f);
    EXPECT_EQ(filter->mesh(), own);
    EXPECT_NE(mesh->vertices[0], Vector3(50.0f));
    EXPECT_EQ(b->DrawnMesh(), mesh.get());
}

}  // namespace
