#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "app/CommandLine.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/system/Prefs.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerControl.h"
#include "game/settings/RunCourse.h"
#include "game/settings/StorageKeys.h"
#include "game/ui/SettingsPanel.h"
#include "game/world/LevelManager.h"
#include "game/world/LevelSection.h"
#include "tests/app/ScreenRegions.h"
#include "tests/support/GameRunner.h"
#include "tests/support/KeepGlDriverLoaded.h"
#include "tests/support/LaunchFixture.h"

namespace {

using Halvex::Spiralrun::GameManager;
using Halvex::Spiralrun::GameState;
using Halvex::Spiralrun::RunCourse;
using Testing::IsBrightTubeLine;
using Testing::IsCyan;
using Testing::IsLight;
using Testing::Region;
using Testing::Share;
using Testing::ShareOfLit;
using Testing::themeLines;

constexpr int width = 640;
constexpr int height = 360;

bool IsOrangeLabel(const Engine::Color& c) {
    return c.r > 0.85f && c.g > 0.45f && c.g < 0.8f && c.b < 0.35f;
}
bool IsPinkTitle(const Engine::Color& c) {
    return c.r > 0.8f && c.g < 0.65f && c.b > c.g + 0.15f;
}

// The game played inside the test on a fixed 60 Hz clock and drawn in an offscreen window, its
// services faked so nothing waits on a thread or the wall clock. A test prepares the store,
// launches, and reaches its state through the controller and the keys, as the buttons and the
// player would.
class GameStateScreenshotTest : public ::testing::Test {
protected:
    // Launches the game with the back-end started, remote settings `remote` on top of the defaults.
    void Launch(Platform::RemoteValues remote = {}) {
        Testing::KeepGlDriverLoaded();
        App::Options options;
        options.width = width;
        options.height = height;
        options.sizeGiven = true;
        runner = std::make_unique<Testing::GameRunner>(options);
        runner->runtime().StepFrame(0.0);  // first-frame hooks in a frame of no time
        launch.StartBackEnd(std::move(remote));
        game = GameManager::instance.Get();
        level = GameManager::LevelManager();
        craft = GameManager::Player();
        ASSERT_TRUE(game && level && craft);
    }
    void StepSeconds(double seconds) { runner->StepSeconds(seconds); }

    // From the main menu through the difficulty panel into the run, as the buttons do.
    void StartRun() {
        game->ChooseDifficulty();
        StepSeconds(0.6);
        game->StartCourse(RunCourse::medium);
        ASSERT_TRUE(runner->StepUntil([&] { return game->state == GameState::Playing; }, 2.0));
    }
    // The run goes on from the gate that leads out of the tube (the last piece of the section before
    // the one outside), so the craft is on the pole in a moment instead of after half a minute.
    void LeaveTheTube() {
        int gateSection = -1;
        for (std::size_t i = 0; i < level->sections.size(); ++i) {
            const auto& last = level->sections[i]->lastBlock;
            if (last && last->gameObject()->name() == "GateToPole") gateSection = static_cast<int>(i);
        }
        ASSERT_GE(gateSection, 1) << "no section ends with the gate to the pole";
        Halvex::Spiralrun::LevelSection& section =
            level->sections[static_cast<std::size_t>(gateSection)].Require();
        level->StartGame();
        level->currentSectionIdx = gateSection;
        section.blockCount = static_cast<int>(section.sectionLength) - 1;
        ASSERT_TRUE(runner->StepUntil([&] { return !craft->InsideTunnel(); }, 4.0))
            << "the craft never left the tube";
    }

    // Draws one more frame and keeps it as screenshots/state-NAME.png.
    std::shared_ptr<Engine::Texture2D> Shot() {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string file = "state-" + name + ".png";
        for (char& c : file) {
            if (c == '/') c = '-';
        }
        const auto path = Testing::ScreenshotFolder() / file;
        Engine::ScreenCapture::WritePngAtFrameEnd(path);
        runner->Step();
        if (!Engine::ScreenCapture::LastPendingWritten()) return nullptr;
        std::string error;
        auto picture = Testing::ReadPng(path, error);
        EXPECT_TRUE(picture) << error;
        return picture;
    }

    Testing::LaunchFixture launch;
    std::unique_ptr<Testing::GameRunner> runner;
    GameManager* game = nullptr;
    Halvex::Spiralrun::LevelManager* level = nullptr;
    Halvex::Spiralrun::PlayerControl* craft = nullptr;
};

TEST_F(GameStateScreenshotTest, PauseMenuOverTheStoppedRun) {
    Launch();
    StartRun();
    StepSeconds(1.5);
    runner->input().Tap(Engine::Key::Escape);
    StepSeconds(0.6);
    ASSERT_EQ(game->state, GameState::Paused);
    const auto picture = Shot();
    ASSERT_TRUE(picture);
    EXPECT_GT(Share(*picture, {255, 100, 385, 128}, IsCyan), 0.15f) << "PAUSED title";
    EXPECT_GT(Share(*picture, {240, 155, 400, 192}, IsCyan), 0.8f) << "resume button fill";
    EXPECT_GT(Share(*picture, {265, 225, 375, 240}, IsLight), 0.08f) << "main menu button text";
    EXPECT_GT(Share(*picture, {20, 28, 110, 52}, IsLight), 0.05f) << "the distance stays up behind the menu";
}

TEST_F(GameStateScreenshotTest, OutsideTheTubeTheBannerShowsAndTheCraftRidesThePole) {
    Launch();
    StartRun();
    LeaveTheTube();
    StepSeconds(0.8);
    const auto picture = Shot();
    ASSERT_TRUE(picture);
    EXPECT_GT(Share(*picture, {260, 82, 380, 105}, IsOrangeLabel), 0.1f) << "OUTSIDE! banner";
    EXPECT_GT(Share(*picture, {290, 268, 350, 298}, IsLight), 0.15f) << "craft above the pole";
    EXPECT_GT(ShareOfLit(*picture, {200, 300, 440, 360}, themeLines[1]), 0.6f) << "the pole under the craft";
}

// Regions of the game-over panel.
const Region gameOverTitle{230, 65, 410, 95};
const Region newRecordLabel{240, 113, 400, 133};
const Region newRecordFigure{275, 140, 365, 168};
const Region distanceFigure{205, 140, 285, 165};
const Region recordFigure{360, 140, 440, 165};
const Region continueButton{200, 200, 440, 235};
const Region menuButtonText{265, 262, 375, 278};

TEST_F(GameStateScreenshotTest, GameOverOfAFirstRunShowsTheNewRecordViewAlone) {
    Launch();
    StartRun();
    ASSERT_TRUE(runner->StepUntil([&] { return game->state == GameState::Dead; }, 40.0))
        << "the craft never crashed";
    StepSeconds(1.5 + 1.4);  // the screen's delay, then its count-up and kick
    const auto picture = Shot();
    ASSERT_TRUE(picture);
    EXPECT_GT(Share(*picture, gameOverTitle, IsPinkTitle), 0.15f) << "GAME OVER";
    EXPECT_GT(Share(*picture, newRecordLabel, IsOrangeLabel), 0.1f) << "NEW RECORD! label";
    EXPECT_GT(Share(*picture, newRecordFigure, IsLight), 0.15f) << "the record's figure";
    EXPECT_LT(Share(*picture, recordFigure, IsLight), 0.02f) << "no record column";
    EXPECT_LT(Share(*picture, continueButton, IsCyan), 0.02f) << "no video ready, no continue button";
    EXPECT_GT(Share(*picture, menuButtonText, IsLight), 0.1f) << "main menu button";
}

TEST_F(GameStateScreenshotTest, GameOverBelowTheRecordShowsBothFiguresAndTheContinueButton) {
    Engine::Prefs::SetFloat(StorageKeys::recordDistanceKey, 4321.5f);
    launch.fakes.ads->ready = true;
    Launch();
    StartRun();
    ASSERT_TRUE(runner->StepUntil([&] { return game->state == GameState::Dead; }, 40.0))
        << "the craft never crashed";
    StepSeconds(1.5 + 1.4);
    const auto picture = Shot();
    ASSERT_TRUE(picture);
    EXPECT_GT(Share(*picture, gameOverTitle, IsPinkTitle), 0.15f) << "GAME OVER";
    EXPECT_LT(Share(*picture, newRecordLabel, IsOrangeLabel), 0.02f) << "no NEW RECORD! label";
    EXPECT_GT(Share(*picture, distanceFigure, IsLight), 0.12f) << "the run's distance";
    EXPECT_GT(Share(*picture, recordFigure, IsLight), 0.12f) << "the record to beat";
    EXPECT_GT(Share(*picture, continueButton, IsCyan), 0.8f) << "a video is ready: continue button";
    EXPECT_GT(Share(*picture, menuButtonText, IsLight), 0.1f) << "main menu button";
}

struct ThemeCase {
    const char* name;
    int theme;
    bool outside;
};

void PrintTo(const ThemeCase& theme, std::ostream* out) {
    *out << theme.name;
}

class ThemeScreenshotTest : public GameStateScreenshotTest,
                            public ::testing::WithParamInterface<ThemeCase> {};

// The stored theme dresses the tube inside and the pole outside; no other theme's colour shows.
TEST_P(ThemeScreenshotTest, TheTubeWearsTheStoredTheme) {
    const ThemeCase theme = GetParam();
    Engine::Prefs::SetInt(StorageKeys::currentThemeKey, theme.theme);
    Launch();
    StartRun();
    if (theme.outside) LeaveTheTube();
    StepSeconds(1.0);
    const auto picture = Shot();
    ASSERT_TRUE(picture);
    const Region tube = theme.outside ? Region{200, 300, 440, 360} : Region{0, 200, 200, 360};
    for (int other = 0; other < static_cast<int>(themeLines.size()); ++other) {
        const float share = ShareOfLit(*picture, tube, themeLines[static_cast<std::size_t>(other)]);
        if (other == theme.theme) {
            EXPECT_GT(share, 0.6f) << "theme " << other << "'s lines";
        } else {
            EXPECT_LT(share, 0.1f) << "theme " << other << "'s lines";
        }
    }
    EXPECT_GT(Share(*picture, {290, 268, 350, 298}, IsLight), 0.1f) << "craft";
}

INSTANTIATE_TEST_SUITE_P(
    Themes, ThemeScreenshotTest,
    ::testing::Values(ThemeCase{"NeonGridInside", 0, false}, ThemeCase{"NeonGridOutside", 0, true},
                      ThemeCase{"HexCoreInside", 1, false}, ThemeCase{"HexCoreOutside", 1, true},
                      ThemeCase{"MagmaInside", 2, false}, ThemeCase{"MagmaOutside", 2, true},
                      ThemeCase{"AuroraInside", 3, false}, ThemeCase{"AuroraOutside", 3, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameStateScreenshotTest, TheSeasonalThemeOffersItsButtonInTheMainMenu) {
    Launch({{"showChristmasButton", true}});
    StepSeconds(1.5);
    const auto picture = Shot();
    ASSERT_TRUE(picture);
    EXPECT_GT(Share(*picture, {345, 286, 405, 299}, IsLight), 0.03f) << "SEASON button";
    EXPECT_GT(Share(*picture, {240, 128, 400, 170}, IsCyan), 0.8f) << "play button";
}

TEST_F(GameStateScreenshotTest, TheSeasonalThemeSnowsIntoTheRun) {
    Launch({{"showChristmasButton", true}});
    StepSeconds(2.5);  // the snow fills the visible tube while the menu shows
    StartRun();
    StepSeconds(1.0);
    const auto picture = Shot();
    ASSERT_TRUE(picture);
    const Engine::GameObject* snow = runner->scene().Find("SeasonalSnow");
    ASSERT_NE(snow, nullptr);
    EXPECT_TRUE(snow->activeInHierarchy());
    EXPECT_GT(snow->GetComponent<Engine::ParticleSystem>()->particleCount(), 100);
    EXPECT_GT(ShareOfLit(*picture, {0, 200, 200, 360}, themeLines[1]), 0.6f) << "the default theme's tube";
    EXPECT_GT(Share(*picture, {290, 268, 350, 298}, IsLight), 0.1f) << "craft";
}

TEST_F(GameStateScreenshotTest, TheSettingsPanelOverTheMenuTube) {
    Launch();
    StepSeconds(1.2);
    runner->scene()
        .FindPath("Canvas/SettingsPanel")
        ->GetComponent<Halvex::Spiralrun::SettingsPanel>()
        ->Open();
    StepSeconds(0.8);
    const auto picture = Shot();
    ASSERT_TRUE(picture);
    // Sideways the rows stand in two columns across the screen.
    EXPECT_GT(Share(*picture, {265, 46, 375, 68}, IsCyan), 0.15f) << "SETTINGS title";
    EXPECT_GT(Share(*picture, {15, 94, 150, 106}, IsLight), 0.06f) << "the first row's label";
    EXPECT_GT(Share(*picture, {230, 187, 265, 200}, IsLight), 0.03f) << "the music volume's figure";
    EXPECT_GT(Share(*picture, {500, 270, 535, 305}, IsCyan), 0.8f) << "back button fill";
    EXPECT_LT(Share(*picture, {170, 180, 350, 300}, IsBrightTubeLine), 0.01f) << "the panel mutes the tube";
    EXPECT_GT(Share(*picture, {100, 0, 540, 34}, IsBrightTubeLine), 0.05f) << "the tube around the panel";
}

}  // namespace
