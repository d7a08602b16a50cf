#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/MeshGenerator.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "game/content/GameMeshes.h"
#include "game/content/TubeBend.h"
#include "game/world/LevelManager.h"
#include "game/world/PositionInTunnel.h"
#include "tests/engine/render/GlesTestContext.h"
#include "tests/engine/render/RenderTestScene.h"

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

struct CurveCase {
    float zOffset;
    float bendAmp;
    float bendFreq;
    float ringZ;
};

// Box of the pixels `test` accepts: min x, min y, max x + 1, max y + 1; its centre is the middle.
template <typename Test>
Vector2 CentreOf(const Engine::Texture2D& picture, Test test, int& count) {
    Vector4 box(1e9f, 1e9f, -1e9f, -1e9f);
    count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!test(picture.GetPixel(x, y))) continue;
            ++count;
            box = {std::min(box.x, float(x)), std::min(box.y, float(y)), std::max(box.z, x + 1.0f),
                   std::max(box.w, y + 1.0f)};
        }
    }
    return {(box.x + box.z) * 0.5f, (box.y + box.w) * 0.5f};
}

// A ring of tube shell bent on the GPU and a marker on the axis placed by PositionInTunnel at the
// same z must meet on screen: the shader's curve and the level manager's are one curve.
class PositionInTunnelOnTheBentTube : public ::testing::TestWithParam<CurveCase> {
protected:
    void SetUp() override {
        device = Testing::GlesTestContext::Device();
        ASSERT_TRUE(device);
        Engine::RenderDevice::SetCurrent(device);
        Engine::Screen::SetSize(Testing::GlesTestContext::width, Testing::GlesTestContext::height);
    }
    void TearDown() override {
        Halvex::Spiralrun::LevelManager::instance.Reset();
        Engine::RenderDevice::SetCurrent(nullptr);
    }

    Testing::RenderTestScene scene;
    Engine::GlesDevice* device = nullptr;
};

TEST_P(PositionInTunnelOnTheBentTube, TheMarkerSitsOnTheRingsBentCentreLine) {
    const CurveCase p = GetParam();
    // The level manager's curve, published to the shader as its frame tick does; it runs no hooks.
    Engine::GameObject* levelObject = scene.Create("Level");
    levelObject->SetActive(false);
    auto* level = levelObject->AddComponent<Halvex::Spiralrun::LevelManager>();
    level->zOffset = p.zOffset;
    level->bendAmp = p.bendAmp;
    level->bendFreq = p.bendFreq;
    level->cameraOffset = level->CalcOffset(0);
    Halvex::Spiralrun::LevelManager::instance = level;
    Engine::Shader::SetGlobalFloat(Halvex::Spiralrun::TubeBend::zOffsetName, level->zOffset);
    Engine::Shader::SetGlobalFloat(Halvex::Spiralrun::TubeBend::bendName, level->bendAmp);
    Engine::Shader::SetGlobalFloat(Halvex::Spiralrun::TubeBend::bendFreqName, level->bendFreq);
    Engine::Shader::SetGlobalVector(Halvex::Spiralrun::TubeBend::cameraOffsetName,
                                    Vector4(level->cameraOffset, 0.0f));

    Engine::Camera* camera = scene.AddCamera();
    const float ringLength = 0.5f;
    scene.AddRenderer(
        "Ring", Halvex::Spiralrun::GameMeshes::TubeShell({1.5f, ringLength, 96, 1, true, false, {1, 1}}),
        Testing::RenderTestScene::MaterialWith("shaders/TubeBendColor.json", Color(1, 0, 0, 1)),
        {0, 0, p.ringZ});
    // The marker rides in a piece like the designers' objects: on the axis, in the ring's middle.
    Engine::GameObject* piece = scene.Create("Piece");
    piece->transform()->position({0, 0, p.ringZ});
    Engine::MeshRenderer* marker = scene.AddRenderer(
        "Marker", Engine::MeshGenerator::Quad({{0.3f, 0.3f}}),
        Testing::RenderTestScene::MaterialWith("shaders/UnlitColor.json", Color(0, 1, 0, 1)), {});
    marker->transform()->SetParent(piece->transform(), false);
    marker->transform()->localPosition({0, 0, ringLength * 0.5f});
    marker->gameObject()->AddComponent<Halvex::Spiralrun::PositionInTunnel>();
    scene.Step(1, 0.0);

    Engine::SceneRenderer renderer;
    renderer.RenderAll(*device, Engine::Screen::width(), Engine::Screen::height());
    const auto picture = Engine::ScreenCapture::Capture();
    device->EndFrame();
    ASSERT_TRUE(picture);

    int ringPixels = 0;
    int markerPixels = 0;
    const Vector2 ring = CentreOf(
        *picture, [](const Color& c) { return c.r > 0.5f && c.g < 0.5f; }, ringPixels);
    const Vector2 onAxis = CentreOf(
        *picture, [](const Color& c) { return c.g > 0.5f && c.r < 0.5f; }, markerPixels);
    ASSERT_GT(ringPixels, 50);
    ASSERT_GT(markerPixels, 4);
    // The curve must move both by several pixels, or their meeting proves nothing.
    const Vector3 straight = camera->WorldToScreenPoint({0, 0, p.ringZ + ringLength * 0.5f});
    ASSERT_GT(glm::length(onAxis - Vector2(straight)), 4.0f);
    EXPECT_NEAR(onAxis.x, ring.x, 1.5f);
    EXPECT_NEAR(onAxis.y, ring.y, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Curves, PositionInTunnelOnTheBentTube,
                         ::testing::Values(CurveCase{0, 10, 4, 8}, CurveCase{730, 10, 3, 8},
                                           CurveCase{300, -8, 2, 8}, CurveCase{12000, 14, 2, 8}));

}  // namespace
