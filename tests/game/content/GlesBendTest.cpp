#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/SceneRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/AssetDatabase.h"
#include "game/content/BendScroller.h"
#include "game/content/GameMeshes.h"
#include "game/content/TubeBend.h"
#include "game/world/LevelManager.h"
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
// The shared GL test context, current for the case.
template <typename Param>
class GlesCase : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        device_ = Testing::GlesTestContext::Device();
        ASSERT_TRUE(device_);
        RenderDevice::SetCurrent(device_);
        Screen::SetSize(Testing::GlesTestContext::width, Testing::GlesTestContext::height);
    }
    void TearDown() override { RenderDevice::SetCurrent(nullptr); }

    GlesDevice* device_ = nullptr;
};

class GlesBend : public GlesCase<BendCase> {
protected:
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

struct ShellCase {
    const char* mesh;
    Vector3 camera;  // two units off the wall: where the rings' chords would show first
};

// The shipped shells have few rings: a wall strip is flat between two rings, so only the game's curve
// can tell them from a shell ringed every 2 units. Where the curve bends hardest, it must not.
class GlesShellRings : public GlesCase<ShellCase> {
protected:
    // The shell as its asset describes it, but with a ring every 2 units along its length.
    static std::shared_ptr<Mesh> FinelyRinged(const std::string& path) {
        std::ifstream file(std::string(SPIRALRUN_SOURCE_DIR) + "/assets/" + path);
        const nlohmann::json d = nlohmann::json::parse(file);
        const float length = d.at("length").get<float>();
        return GameMeshes::TubeShell({d.at("radius").get<float>(),
                                      length,
                                      d.at("sides").get<int>(),
                                      static_cast<int>(length / 2.0f),
                                      d.value("inner", true),
                                      d.value("outer", false),
                                      {d.at("uvTiling")[0].get<float>(), d.at("uvTiling")[1].get<float>()}});
    }

    std::shared_ptr<Texture2D> Draw(const std::shared_ptr<Mesh>& shell) {
        Testing::RenderTestScene scene;
        Halvex::Spiralrun::LevelManager level;  // the curve the game runs with
        const float zOffset = 2380.0f;          // near the curve's sharpest turn
        Shader::SetGlobalFloat(TubeBend::zOffsetName, zOffset);
        Shader::SetGlobalFloat(TubeBend::bendName, level.bendAmp);
        Shader::SetGlobalFloat(TubeBend::bendFreqName, level.bendFreq);
        Shader::SetGlobalVector(
            TubeBend::cameraOffsetName,
            Vector4(TubeBend::Offset(0.0f, zOffset, level.bendAmp, level.bendFreq), 0.0f));
        scene.AddCamera(this->GetParam().camera);
        scene.AddRenderer("Shell", shell, AssetDatabase::Load<Material>("materials/TubeGrid.json"),
                          {0, 0, -5});
        SceneRenderer renderer;
        renderer.RenderAll(*device_, Screen::width(), Screen::height());
        auto picture = ScreenCapture::Capture();
        device_->EndFrame();
        return picture;
    }
};

TEST_P(GlesShellRings, TheShippedRingsDrawWhatAFinelyRingedShellDraws) {
    const auto fine = Draw(FinelyRinged(GetParam().mesh));
    const auto shipped = Draw(AssetDatabase::Load<Mesh>(GetParam().mesh));
    ASSERT_TRUE(fine && shipped);
    int lit = 0;
    int apart = 0;
    for (int y = 0; y < fine->height(); ++y) {
        for (int x = 0; x < fine->width(); ++x) {
            const Color a = fine->GetPixel(x, y);
            const Color b = shipped->GetPixel(x, y);
            lit += a.r + a.g + a.b > 0.3f ? 1 : 0;
            const float gap = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            apart += gap > 0.1f ? 1 : 0;
        }
    }
    ASSERT_GT(lit, fine->width() * fine->height() / 20) << "the grid's lines must be on screen";
    // Edge pixels may round the other way; a shifted wall moves whole lines of the grid.
    EXPECT_LE(apart, fine->width() * fine->height() / 500) << apart << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Shells, GlesShellRings,
                         ::testing::Values(ShellCase{"meshes/PieceShell50.json", {0, -7, 0}},
                                           ShellCase{"meshes/PieceShell25.json", {0, -7, 0}},
                                           ShellCase{"meshes/PiecePole50.json", {0, 9, 0}},
                                           ShellCase{"meshes/PiecePole25.json", {0, 9, 0}}),
                         [](const auto& shell) {
                             return std::filesystem::path(shell.param.mesh).stem().string();
                         });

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
