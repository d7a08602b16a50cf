#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Transform.h"
#include "engine/render/GlesDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/ui/UiModule.h"
#include "game/ui/MenuScreen.h"
#include "sdk/localization/Localization.h"
#include "tests/game/ui/TempStore.h"
#include "tests/support/SceneHarness.h"

namespace {

using Engine::Color;
using Engine::Texture2D;

constexpr int width = 960;
constexpr int height = 540;
const Color background{0.01f, 0.02f, 0.09f, 1};

// The rows (from the bottom) of the middle columns where the frame is not plain background.
struct Coverage {
    int lowest = height;
    int highest = -1;
    int pixels = 0;
};

Coverage Measure(const Texture2D& frame) {
    Coverage c;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = width / 2 - 200; x < width / 2 + 200; ++x) {
            const Color p = frame.GetPixel(x, y);
            if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) <
                0.03f) {
                continue;
            }
            ++c.pixels;
            c.lowest = std::min(c.lowest, y);
            c.highest = std::max(c.highest, y);
        }
    }
    return c;
}

// One offscreen window for the program, as the renderer's tests keep theirs: a context made and
// dropped per test costs time and leaves driver allocations behind at exit.
struct GalleryWindow {
    GalleryWindow() {
        window = Engine::Window::Create({width, height, false, "menu gallery"}, error);
        if (window) device = std::make_unique<Engine::GlesDevice>(*window);
    }
    // Kept to the end of the process: tearing the context down unloads Mesa's driver, whose few
    // unfreed bytes the leak checker then cannot attribute.
    static GalleryWindow& Get() {
        static GalleryWindow* shared = new GalleryWindow();
        return *shared;
    }
    std::string error;
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::GlesDevice> device;
};

// The gallery scene drawn offscreen through the game's own modules, as `spiralrun --scene MenuGallery`.
class MenuGalleryTest : public testing::Test {
protected:
    void SetUp() override {
        GalleryWindow& shared = GalleryWindow::Get();
        ASSERT_TRUE(shared.device) << shared.error;
        render = std::make_unique<Engine::RenderModule>(*shared.device);
        Engine::Screen::SetSize(width, height);
        Platform::Localization::LoadDefaultTables();
        scene.runtime().AddModule(render.get());
        scene.runtime().AddModule(&ui);
        scene.runtime().Scenes().LoadSceneNow("MenuGallery");
    }
    void TearDown() override {
        scene.runtime().RemoveModule(&ui);
        scene.runtime().RemoveModule(render.get());
        Platform::Localization::OnLocalizeEvent().Clear();
    }
    // Steps one frame and reads its picture back from the PNG the capture writes.
    std::shared_ptr<Texture2D> Shoot(const std::string& name) {
        const auto file = store.folder() / ("menu-gallery-" + name + ".png");
        Engine::ScreenCapture::WritePngAtFrameEnd(file);
        scene.Step();
        if (!Engine::ScreenCapture::LastPendingWritten()) return nullptr;
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        return Texture2D::Decode(bytes, error);
    }

    Testing::TempStore store;
    std::string error;
    std::unique_ptr<Engine::RenderModule> render;
    Engine::UiModule ui;
    Testing::SceneHarness scene;
};

TEST_F(MenuGalleryTest, TheMainMenuSwingsUpIntoPlaceAndDrawsItsPanel) {
    scene.Step(8);  // the main menu is part way through its half-second swing
    const auto midSwing = Shoot("midswing");
    ASSERT_TRUE(midSwing) << error;
    const auto* menu =
        scene.scene().FindPath("Canvas/MainMenu")->GetComponent<Halvex::Spiralrun::MenuScreen>();
    const float angle = menu->panelXfm->localEulerAngles().x;
    EXPECT_GT(angle, 5.0f);
    EXPECT_LT(angle, 60.0f);

    scene.Step(60);
    const auto atRest = Shoot("rest");
    ASSERT_TRUE(atRest) << error;
    EXPECT_NEAR(menu->panelXfm->localEulerAngles().x, 0.0f, 1e-3f);

    const Coverage swinging = Measure(*midSwing);
    const Coverage resting = Measure(*atRest);
    EXPECT_GT(swinging.pixels, 1000) << "the panel draws while it swings";
    EXPECT_GT(resting.pixels, swinging.pixels) << "a tilted, half-faded panel covers less";
    EXPECT_LT(resting.lowest, swinging.lowest) << "flat, the panel reaches further down";
    EXPECT_LT(resting.lowest, height / 6) << "the resting panel spans most of the screen's height";
    // The play button, cyan, just above the panel's centre.
    const Color play = atRest->GetPixel(width / 2 - 100, height / 2 + 50);
    EXPECT_GT(play.g, 0.6f);
    EXPECT_GT(play.b, 0.6f);
    EXPECT_LT(play.r, 0.2f);
    EXPECT_EQ(scene.log().Count(Engine::LogLevel::Error), 0);
}

}  // namespace
