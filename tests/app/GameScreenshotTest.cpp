/*
 * Launches the game executable in a child process, has it save a PNG, and judges the picture by
 * the share of pixels of a given colour in fixed rectangles. Each test calls Render once, which
 * builds the shell command, collects the printed text in the fixture and hands back the decoded
 * frame. The tests then compare regions that should show a colour with regions that should not, so
 * a blank picture cannot pass.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Texture2D.h"
#include "tests/app/ScreenRegions.h"
#include "tests/support/TempFolder.h"

namespace {

using Engine::Texture2D;
using Testing::IsBrightTubeLine;
using Testing::IsCyan;
using Testing::IsLight;
using Testing::Region;
using Testing::Share;

// The size goes into the launch command, and the regions in the tests are pixel positions measured
// for it, so changing either number means measuring them again.
constexpr int width = 1280;
constexpr int height = 720;

// The game scene drawn offscreen by the built game, its last frame kept as a PNG in the screenshots folder.
class GameScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        shot = Testing::ScreenshotFolder() / ("game-" + name + ".png");
        // Without this, a launch that exits with 0 but writes no picture would be judged by the
        // PNG of an earlier run. A file that does not exist is no error here.
        std::filesystem::remove(shot);
    }

    // Renders `arguments` for `frames` frames; null with `output` holding what the game printed.
    std::shared_ptr<Texture2D> Render(int frames, const std::string& arguments) {
        // Under the leak checker Mesa's driver, unloaded at exit, leaves frames no suppression can
        // name; those reports still print, but only other sanitizer errors fail the launch.
        const std::string command =
            "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
            "LSAN_OPTIONS=\"$LSAN_OPTIONS:exitcode=0\" " +
            std::string(SPIRALRUN_EXECUTABLE) + " --scene Game --size " + std::to_string(width) + "x" +
            std::to_string(height) + " --frames " + std::to_string(frames) + " --screenshot " +
            shot.string() + " --data-dir " + dataDir.path().string() + " " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return nullptr;
        std::array<char, 512> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
        // The loop above reads to the end of the pipe first, so the output is complete before the
        // exit status is checked.
        if (pclose(pipe) != 0) return nullptr;
        std::string error;
        auto frame = Testing::ReadPng(shot, error);
        output += error;
        return frame;
    }

    Testing::TempFolder dataDir{"shot-data"};
    std::filesystem::path shot;
    std::string output;
};

TEST_F(GameScreenshotTest, TheMainMenuShowsTheTitleAndThePlayButtonOnItsPanel) {
    const auto frame = Render(90, "");
    ASSERT_TRUE(frame) << output;
    ASSERT_EQ(frame->width(), width);
    ASSERT_EQ(frame->height(), height);

    const Region titleBand{300, 125, 980, 170};
    const Region playButton{480, 258, 800, 280};
    const Region panelBelowButtons{290, 580, 520, 620};
    const Region tubeBesideThePanel{1020, 100, 1270, 300};
    EXPECT_GT(Share(*frame, titleBand, IsCyan), 0.2f) << "title letters";
    EXPECT_GT(Share(*frame, playButton, IsCyan), 0.9f) << "play button fill";
    EXPECT_LT(Share(*frame, panelBelowButtons, IsBrightTubeLine), 0.01f) << "menu panel mutes the tube";
    // This is the counterpart to the check before it: bright lines beside the panel show that the
    // tube was drawn, so their absence on the panel means muting.
    EXPECT_GT(Share(*frame, tubeBesideThePanel, IsBrightTubeLine), 0.05f) << "the tube shows around the menu";
    EXPECT_LT(Share(*frame, tubeBesideThePanel, IsCyan), 0.05f) << "no title outside the panel";
}

TEST_F(GameScreenshotTest, ARunInsideTheTubeShowsTheHudPanelsTheirFiguresAndTheCraft) {
    const auto frame = Render(600, "--autopilot --seed 3");
    ASSERT_TRUE(frame) << output;

    const Region distancePanel{5, 50, 280, 112};
    const Region speedPanel{1005, 50, 1275, 112};
    const Region tubeBetweenThePanels{300, 50, 560, 112};
    const Region pauseButton{605, 35, 675, 105};
    // Same rectangle as titleBand in the menu test, where cyan must exceed 0.2; here it must stay
    // below 0.05. Move both together.
    const Region menuTitleBand{300, 125, 980, 170};
    const Region craft{560, 530, 720, 610};
    // The panels are translucent: they mute the tube's bright lines and carry white figures.
    EXPECT_GT(Share(*frame, tubeBetweenThePanels, IsBrightTubeLine), 0.05f) << "tube lines around the HUD";
    // Two checks per panel, since few bright lines alone would also fit an empty area.
    for (const Region& panel : {distancePanel, speedPanel, pauseButton}) {
        EXPECT_LT(Share(*frame, panel, IsBrightTubeLine), 0.01f) << "HUD panel at x=" << panel.left;
        EXPECT_GT(Share(*frame, panel, IsLight), 0.03f) << "figure on the HUD panel at x=" << panel.left;
    }
    EXPECT_GT(Share(*frame, craft, IsLight), 0.05f) << "craft";
    EXPECT_LT(Share(*frame, menuTitleBand, IsCyan), 0.05f) << "the menu title is gone";
}

}  // namespace
