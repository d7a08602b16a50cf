/*
 * Presses keys through a scripted input source in a rendered test scene, then decodes the PNG
 * files the hotkey left and checks their names, log lines, size and colour. The naming rule is
 * also tested on its own with a fixed time, where the clock cannot blur the result. Both tests
 * work in a temporary folder that stands in for the application's data path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/ScreenshotHotkey.h"
#include "engine/core/LogCapture.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture2D.h"
#include "engine/system/Application.h"
#include "engine/system/InputGates.h"
#include "tests/engine/render/GlesTestContext.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;

// The data path is state of the whole process, so TearDown resets it; otherwise later tests would
// be left with the path of a deleted folder.
class ScreenshotHotkeyTest : public ::testing::Test {
protected:
    void SetUp() override { Application::persistentDataPath(data.path()); }
    void TearDown() override { Application::persistentDataPath({}); }
    Testing::TempFolder data{"hotkey"};
};

TEST_F(ScreenshotHotkeyTest, F12WritesTheWindowAsAPngUnderAFreshNameEachTime) {
    GlesDevice* device = Testing::GlesTestContext::Device();
    ASSERT_TRUE(device);
    Testing::RenderTestScene scene;
    // The blue of 0.8 in this colour is what the middle pixel of each picture is compared with
    // below.
    scene.AddCamera({0, 0, 0}, {0.2f, 0.4f, 0.8f, 1.0f});
    ScriptedInputSource script;
    InputModule input(script);
    App::ScreenshotHotkey hotkey;
    RenderModule render(*device);
    for (RuntimeModule* module : std::vector<RuntimeModule*>{&input, &hotkey, &render})
        scene.runtime().AddModule(module);
    LogCapture log;

    // F11 goes first, while no picture has been taken, so the mere absence of the folder proves
    // that the key did nothing.
    script.Tap(Key::F11);
    scene.Step();
    EXPECT_FALSE(fs::exists(data / "screenshots")) << "only F12 takes a picture";
    script.Tap(Key::F12);
    scene.Step();
    script.Tap(Key::F12);
    scene.Step(2);
    // The modules are locals declared after the scene and so are destroyed before it; they are
    // taken out here, in reverse order, while they still exist.
    for (RuntimeModule* module : std::vector<RuntimeModule*>{&render, &hotkey, &input})
        scene.runtime().RemoveModule(module);

    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(data / "screenshots")) {
        const std::string name = entry.path().filename().string();
        names.insert(name);
        // The optional number is needed because both presses can fall within one second, giving
        // names such as spiralrun-20260301-120000.png and spiralrun-20260301-120000-2.png.
        EXPECT_TRUE(std::regex_match(name, std::regex(R"(spiralrun-\d{8}-\d{6}(-\d+)?\.png)"))) << name;
        EXPECT_TRUE(InputGates::IsSafeFileName(name)) << name;
        EXPECT_EQ(log.Count(LogLevel::Info, name), 1) << name;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        std::string error;
        const auto picture = Texture2D::Decode(bytes, error);
        ASSERT_TRUE(picture) << name << ": " << error;
        EXPECT_EQ(picture->width(), Testing::GlesTestContext::width);
        EXPECT_EQ(picture->height(), Testing::GlesTestContext::height);
        const Color middle = picture->GetPixel(picture->width() / 2, picture->height() / 2);
        EXPECT_NEAR(middle.b, 0.8f, 0.02f) << "the frame's own colours";
    }
    // Exactly the two F12 presses; this also fails if the second picture overwrote the first.
    EXPECT_EQ(names.size(), 2u);
}

TEST_F(ScreenshotHotkeyTest, ShotsOfTheSameSecondAreNumbered) {
    const std::time_t moment = 1766400000;  // any fixed second
    const fs::path first = App::ScreenshotHotkey::NextFile(data.path(), moment);
    EXPECT_EQ(first.parent_path(), data.path());
    // The content is no PNG: the file's presence is enough to make the name count as taken.
    // Without this write, the next call would have no reason to pick another name.
    std::ofstream(first) << "taken";
    const fs::path second = App::ScreenshotHotkey::NextFile(data.path(), moment);
    std::ofstream(second) << "taken";
    const fs::path third = App::ScreenshotHotkey::NextFile(data.path(), moment);
    const std::string stem = first.stem().string();
    // The first shot carries no number, so counting starts at 2.
    EXPECT_EQ(second.filename().string(), stem + "-2.png");
    EXPECT_EQ(third.filename().string(), stem + "-3.png");
    EXPECT_NE(App::ScreenshotHotkey::NextFile(data.path(), moment + 1).stem().string(), stem);
}

}  // namespace
