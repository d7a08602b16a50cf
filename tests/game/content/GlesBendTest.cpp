#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/SceneRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "game/content/BendScroller.h"
#include "game/content/GameMeshes.h"
#include "game/content/TubeBend.h"
#include "tests/engine/render/GlesTestContext.h"
#include "tests/engine/render/RenderTestScene.h"

namespace {

using namespace Engine;
using Halvex::Spiralrun::BendScroller;
using Halvex::Spiralrun::GameMeshes;
using Halvex::Spiralrun::TubeBend;

struct BendCase {
    float zOffset;
    float bend;
    float bendFreq;
    float ringZ;
};

// A short ring of tube shell drawn with the bend shader must be centred where the CPU curve puts
// the axis: CalcOffset(z) − CalcOffset(0), projected by the camera.
class GlesBend : public ::testing::TestWithParam<BendCase> {
protected:
    void SetUp() override {
        device_ = Testing::GlesTestContext::Device();
        ASSERT_TRUE(device_);
        RenderDevice::SetCurrent(device_);
        Screen::SetSize(Testing::GlesTestContext::width, Testing::GlesTestContext::height);
    }
    void TearDown() override { RenderDevice::SetCurrent(nullptr); }

    // Box of the lit pixels: min x, min y, max x + 1, max y + 1 (pixel i covers [i, i+1)).
    static Vector4 LitBox(const Texture2D& picture) {
        Vector4 box(1e9f, 1e9f, -1e9f, -1e9f);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.GetPixel(x, y).r < 0.5f) continue;
                box = {std::min(box.x, float(x)), std::min(box.y, float(y)), std::max(box.z, x + 1.0f),
                       std::max(box.w, y + 1.0f)};
            }
        }
        return box;
    }

    Testing::RenderTestScene scene_;
    GlesDevice* device_ = nullptr;
};

TEST_P(GlesBend, RingCentreSitsOnTheCpuCurveWithinAPixel) {
    const BendCase p = GetParam();
    const Vector3 cameraOffset = TubeBend::Offset(0.0f, p.zOffset, p.bend, p.bendFreq);
    Shader::SetGlobalFloat(TubeBend::zOffsetName, p.zOffset);
    Shader::SetGlobalFloat(TubeBend::bendName, p.bend);
    Shader::SetGlobalFloat(TubeBend::bendFreqName, p.bendFreq);
    Shader::SetGlobalVector(TubeBend::cameraOffsetName, Vector4(cameraOffset, 0.0f));

    Camera* camera = scene_.AddCamera();
    const auto ring = GameMeshes::TubeShell({1.5f, 0.5f, 96, 1, true, false, {1, 1}});
    scene_.AddRenderer("Ring", ring,
                       Testing::RenderTestScene::MaterialWith("shaders/TubeBendColor.json", Color::White()),
                       {0, 0, p.ringZ});
    SceneRenderer renderer;
    renderer.RenderAll(*device_, Screen::width(), Screen::height());
    const auto picture = ScreenCapture::Capture();
    device_->EndFrame();
    ASSERT_TRUE(picture);

    // Where the CPU curve puts every vertex of the ring, as the camera projects it.
    Vector4 expected(1e9f, 1e9f, -1e9f, -1e9f);
    Vector4 straight = expected;
    for (const Vector3& local : ring->vertices) {
        const Vector3 world = local + Vector3(0, 0, p.ringZ);
        const Vector3 bent = world + TubeBend::Offset(world.z, p.zOffset, p.bend, p.bendFreq) - cameraOffset;
        const Vector3 s = camera->WorldToScreenPoint(bent);
        const Vector3 u = camera->WorldToScreenPoint(world);
        expected = {std::min(expected.x, s.x), std::min(expected.y, s.y), std::max(expected.z, s.x),
                    std::max(expected.w, s.y)};
        straight = {std::min(straight.x, u.x), std::min(straight.y, u.y), std::max(straight.z, u.x),
                    std::max(straight.w, u.y)};
    }
    ASSERT_GT(expected.x, 1.0f);
    ASSERT_GT(expected.y, 1.0f);
    ASSERT_LT(expected.z, Screen::width() - 1.0f);
    ASSERT_LT(expected.w, Screen::height() - 1.0f);
    // The bend must move the ring by several pixels, or the check below proves nothing.
    ASSERT_GT(glm::length(Vector2(expected.x + expected.z, expected.y + expected.w) -
                          Vector2(straight.x + straight.z, straight.y + straight.w)) *
                  0.5f,
              4.0f);

    const Vector4 lit = LitBox(*picture);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(lit[i], expected[i], 1.0f) << "edge " << i;
    // And so its centre line: the middle of the ring on screen.
    EXPECT_NEAR((lit.x + lit.z) * 0.5f, (expected.x + expected.z) * 0.5f, 1.0f);
    EXPECT_NEAR((lit.y + lit.w) * 0.5f, (expected.y + expected.w) * 0.5f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Curves, GlesBend,
                         ::testing::Values(BendCase{0, 10, 4, 8}, BendCase{730, 10, 3, 8},
                                           BendCase{12000, 14, 2, 8}, BendCase{300, -8, 2, 8}));

TEST(BendScroller, PublishesTheCurveAtTheCameraAndScrollsItsPieces) {
    Testing::RenderTestScene scene;
    GameObject* tube = scene.Create("Tube");
    auto* scroller = tube->AddComponent<BendScroller>();
    scroller->speed = 10;
    scroller->pieceLength = 50;
    for (int i = 0; i < 3; ++i)
        scene.Create("Piece", tube->transform())->transform()->localPosition({0, 0, 50.0f * i});
    scene.Step(60, 0.1);  // 60 units: the first piece passes behind and goes to the far end
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(TubeBend::zOffsetName), scroller->zOffset());
    EXPECT_NEAR(scroller->zOffset(), 60.0f, 1e-3f);
    const Vector3 atCamera = TubeBend::Offset(0, scroller->zOffset(), scroller->bend, scroller->bendFreq);
    EXPECT_EQ(Vector3(Shader::GetGlobalVector(TubeBend::cameraOffsetName)), atCamera);
    EXPECT_NEAR(tube->transform()->GetChild(0)->localPosition().z, 90.0f, 1e-3f);
    EXPECT_NEAR(tube->transform()->GetChild(1)->localPosition().z, -10.0f, 1e-3f);
}

}  // namespace
