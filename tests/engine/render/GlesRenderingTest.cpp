/*
 * Renders small scenes offscreen and checks single pixels for projection, upscaling on dense
 * screens, texture orientation, face culling, linear fog and PNG screenshots. Most tests fill the
 * scene, call Draw and compare points of the returned picture with ExpectPixel, while the
 * screenshot test goes through a RenderModule and a scene step. The current device, the screen
 * size and the pixel ratio are static state shared between tests: SetUp sets the first two, and a
 * test that changes the ratio must put it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/MeshGenerator.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/GlesTestContext.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace Engine;

// Draws scenes into the shared offscreen context and reads the pixels back before presenting.
class GlesRendering : public ::testing::Test {
protected:
    // A failed ASSERT here makes googletest skip the test body, so the tests can use device_
    // without checking it. The screen takes the context's 160 by 120 size, which puts the centre
    // the tests probe at (80, 60).
    void SetUp() override {
        device_ = Testing::GlesTestContext::Device();
        ASSERT_TRUE(device_);
        RenderDevice::SetCurrent(device_);
        Screen::SetSize(Testing::GlesTestContext::width, Testing::GlesTestContext::height);
    }
    // Only clears the current pointer; GlesTestContext owns the device and keeps it for the next
    // test.
    void TearDown() override { RenderDevice::SetCurrent(nullptr); }

    // The capture has to sit between EndScene and EndFrame: the view is complete by then, and once
    // a frame is presented its back buffer is no longer guaranteed to hold the picture.
    std::shared_ptr<Texture2D> Draw() {
        renderer_.RenderAll(*device_, Screen::width(), Screen::height());
        device_->EndScene();
        auto pixels = ScreenCapture::Capture();
        device_->EndFrame();
        return pixels;
    }
    // The quad is centred on its object, so size 2 reaches from -1 to 1 on both axes.
    static std::shared_ptr<Mesh> Quad(float size) { return MeshGenerator::Quad({{size, size}}); }

    // The default tolerance allows two steps of an 8-bit channel for rounding. Rows count from the
    // bottom, and alpha is not compared.
    static void ExpectPixel(const Texture2D& picture, int x, int y, const Color& expected,
                            float tolerance = 2.5f / 255.0f) {
        const Color actual = picture.GetPixel(x, y);
        EXPECT_NEAR(actual.r, expected.r, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(actual.g, expected.g, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(actual.b, expected.b, tolerance) << "at " << x << "," << y;
    }

    Testing::RenderTestScene scene_;
    GlesDevice* device_ = nullptr;
    SceneRenderer renderer_;
};

// Each pair of these differs by a full 1 in two channels, so no tolerance used here can mistake
// one for another.
const Color red{1, 0, 0, 1};
const Color green{0, 1, 0, 1};
const Color blue{0, 0, 1, 1};

TEST_F(GlesRendering, ColouredQuadCoversWhatTheCameraProjects) {
    Camera* camera = scene_.AddCamera({0, 0, 0}, blue);
    scene_.AddRenderer("Quad", Quad(2),
                       Testing::RenderTestScene::MaterialWith("shaders/UnlitColor.json", red), {0, 0, 5});
    const auto picture = Draw();
    ASSERT_TRUE(picture);
    // The quad's right and top edges as the camera projects them; pixels just inside are red, just outside
    // blue.
    const Vector3 rightEdge = camera->WorldToScreenPoint({1, 0, 5});
    const Vector3 topEdge = camera->WorldToScreenPoint({0, 1, 5});
    const int cx = Screen::width() / 2, cy = Screen::height() / 2;
    ExpectPixel(*picture, cx, cy, red);
    // Two pixels to either side stay clear of the pixel the edge itself crosses, whose colour
    // depends on rounding.
    ExpectPixel(*picture, static_cast<int>(rightEdge.x) - 2, cy, red);
    ExpectPixel(*picture, static_cast<int>(rightEdge.x) + 2, cy, blue);
    ExpectPixel(*picture, cx, static_cast<int>(topEdge.y) - 2, red);
    ExpectPixel(*picture, cx, static_cast<int>(topEdge.y) + 2, blue);
    ExpectPixel(*picture, 1, 1, blue);
}

// A screen denser than the cap draws the 3D view into a smaller target, scaled up to the whole screen:
// the picture still fills it, the quad where the camera projects it.
TEST_F(GlesRendering, ADenseScreenDrawsTheViewSmallerAndScalesItUpToTheWholeScreen) {
    // One and a half times the cap, so the view exceeds it whatever value the cap has.
    Screen::SetPixelRatio(GlesDevice::scenePixelRatioCap * 1.5f);
    Camera* camera = scene_.AddCamera({0, 0, 0}, blue);
    scene_.AddRenderer("Quad", Quad(2),
                       Testing::RenderTestScene::MaterialWith("shaders/UnlitColor.json", red), {0, 0, 5});
    const auto picture = Draw();
    // Restored before the first assertion, because a failed ASSERT leaves the test at once and
    // SetUp does not reset the ratio for the tests that follow.
    Screen::SetPixelRatio(1);
    ASSERT_TRUE(picture);
    const Vector3 rightEdge = camera->WorldToScreenPoint({1, 0, 5});
    const int cx = Screen::width() / 2, cy = Screen::height() / 2;
    ExpectPixel(*picture, cx, cy, red);
    // Scaled up, an edge blurs over a pixel or two.
    ExpectPixel(*picture, static_cast<int>(rightEdge.x) - 4, cy, red);
    ExpectPixel(*picture, static_cast<int>(rightEdge.x) + 4, cy, blue);
    ExpectPixel(*picture, 1, 1, blue);
    ExpectPixel(*picture, Screen::width() - 2, Screen::height() - 2,
                blue);  // the far corner is the view's too
}

TEST_F(GlesRendering, TexturesKeepTheirOrientation) {
    scene_.AddCamera();
    auto texture = std::make_shared<Texture2D>(2, 2);
    // Point sampling without mipmaps keeps each texel a flat block; blending would mix the four
    // colours around the middle, where the test probes.
    texture->filterMode = FilterMode::Point;
    texture->mipmaps = false;
    texture->SetPixel(0, 0, red);    // bottom-left
    texture->SetPixel(1, 0, green);  // bottom-right
    texture->SetPixel(0, 1, blue);   // top-left
    texture->SetPixel(1, 1, Color::White());
    texture->Apply();
    auto material = Testing::RenderTestScene::MaterialWith("shaders/Unlit.json", Color::White());
    material->mainTexture(texture);
    scene_.AddRenderer("Quad", Quad(2), material, {0, 0, 2});
    const auto picture = Draw();
    const int cx = Screen::width() / 2, cy = Screen::height() / 2;
    // The four texels meet at the centre of the screen, so ten pixels off it along both axes lands
    // inside a single texel.
    ExpectPixel(*picture, cx - 10, cy - 10, red);
    ExpectPixel(*picture, cx + 10, cy - 10, green);
    ExpectPixel(*picture, cx - 10, cy + 10, blue);
    ExpectPixel(*picture, cx + 10, cy + 10, Color::White());
}

struct FacingCase {
    const char* shader;
    float turn;  // degrees about y; 180 shows the quad's back
    bool drawn;
};

// TEST_P needs a fixture that is both a Test and a WithParamInterface; all drawing helpers come
// from GlesRendering.
class GlesFacing : public GlesRendering, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(GlesFacing, BackFacesAreCulledUnlessTheShaderDrawsBoth) {
    scene_.AddCamera({0, 0, 0}, blue);
    auto* quad = scene_.AddRenderer(
        "Quad", Quad(2), Testing::RenderTestScene::MaterialWith(GetParam().shader, red), {0, 0, 5});
    // The quad turns about its own centre and still faces along the view axis, so blue in the
    // middle means it was culled, not moved out of sight.
    quad->transform()->localEulerAngles({0, GetParam().turn, 0});
    const auto picture = Draw();
    ExpectPixel(*picture, Screen::width() / 2, Screen::height() / 2, GetParam().drawn ? red : blue);
}

// The first two cases differ only in the turn and the last two only in the shader, so a failure
// points at one cause.
INSTANTIATE_TEST_SUITE_P(Cases, GlesFacing,
                         ::testing::Values(FacingCase{"shaders/UnlitColor.json", 0, true},
                                           FacingCase{"shaders/UnlitColor.json", 180, false},
                                           FacingCase{"shaders/UnlitTransparent.json", 180, true}));

// With fog from 10 to 20 the share is (depth - 10) / 10, held between 0 and 1: depth 15 gives 0.5,
// depth 5 gives 0 and depth 40 gives 1.
struct FogCase {
    float depth;
    float fogShare;  // how much of the fog colour the pixel shows
};

class GlesFog : public GlesRendering, public ::testing::WithParamInterface<FogCase> {};

TEST_P(GlesFog, LinearFogByDepthReachesTheFogColourAtTheEnd) {
    const Color fog{0.2f, 0.4f, 0.6f, 1};
    RenderSettings::fog(true);
    RenderSettings::fogColor(fog);
    RenderSettings::fogStartDistance(10);
    RenderSettings::fogEndDistance(20);
    scene_.AddCamera();
    const float depth = GetParam().depth;
    // The side grows with the depth, so the quad covers the same part of the view at every
    // distance.
    scene_.AddRenderer("Quad", Quad(depth),
                       Testing::RenderTestScene::MaterialWith("shaders/UnlitColor.json", red), {0, 0, depth});
    const auto picture = Draw();
    const float t = GetParam().fogShare;
    // Linear blend from red to fog: at a share of 0.5 it is (0.6, 0.2, 0.3).
    const Color expected{red.r + (fog.r - red.r) * t, red.g + (fog.g - red.g) * t,
                         red.b + (fog.b - red.b) * t, 1};
    ExpectPixel(*picture, Screen::width() / 2, Screen::height() / 2, expected, 3.0f / 255.0f);
}

INSTANTIATE_TEST_SUITE_P(Depths, GlesFog,
                         ::testing::Values(FogCase{5, 0}, FogCase{10, 0}, FogCase{15, 0.5f}, FogCase{20, 1},
                                           FogCase{40, 1}));

TEST_F(GlesRendering, ScreenshotAtFrameEndIsAPngOfTheFrame) {
    scene_.AddCamera({0, 0, 0}, blue);
    scene_.AddRenderer("Quad", Quad(2),
                       Testing::RenderTestScene::MaterialWith("shaders/UnlitColor.json", red), {0, 0, 5});
    RenderModule module(*device_);
    scene_.runtime().AddModule(&module);
    const Testing::TempFolder folder("render-shot");
    const auto file = folder / "shot.png";
    // Only queues the request; the file is written during the step below, when the module renders
    // the frame.
    ScreenCapture::WritePngAtFrameEnd(file);
    scene_.Step();
    // The runtime holds a pointer to this local module, and scene_ outlives the test body.
    // Removing it before the assertions keeps an early return from leaving that pointer dangling.
    scene_.runtime().RemoveModule(&module);
    ASSERT_TRUE(ScreenCapture::LastPendingWritten());
    EXPECT_FALSE(ScreenCapture::HasPending());
    std::ifstream in(file, std::ios::binary);
    // Decoding the bytes read back from disk checks the written file itself, its size and its
    // orientation included.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    std::string error;
    const auto decoded = Texture2D::Decode(bytes, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width(), Screen::width());
    EXPECT_EQ(decoded->height(), Screen::height());
    ExpectPixel(*decoded, Screen::width() / 2, Screen::height() / 2, red);
    ExpectPixel(*decoded, 1, 1, blue);
    // The quad is the only thing drawn, so the capture must not add to the count.
    EXPECT_EQ(device_->LastFrame().drawCalls, 1);
}

TEST_F(GlesRendering, ScreenshotWithoutPixelsFailsWithAReason) {
    // SetUp made the device current; without one the capture has no pixels to read and must report
    // that through the error text.
    RenderDevice::SetCurrent(nullptr);
    std::string error;
    EXPECT_FALSE(ScreenCapture::WritePng("unused.png", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
