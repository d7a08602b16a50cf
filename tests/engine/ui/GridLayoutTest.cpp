/*
 * Checks where a grid layout places its children by comparing the lower left corners of the cells
 * after a harness step. The scene puts two grids on one panel, one for each orientation, and the
 * screen size decides which of them acts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutElement.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using Engine::Vector2;

// World corners start at the lower left, so index 0 is the one wanted.
Vector2 LowerLeft(Engine::GameObject& object) {
    const auto corners = Testing::UiTestScene::Rect(object)->GetWorldCorners();
    return {corners[0].x, corners[0].y};
}

struct GridScene {
    GridScene() {
        panel = ui.Box("Panel", nullptr, {0, 0}, {1000, 600});  // (460,240)-(1460,840)
        auto* landscape = panel->AddComponent<Engine::GridLayout>();
        landscape->orientation = Engine::ScreenOrientation::Landscape;
        landscape->columns = 3;
        landscape->cellSize = {200, 100};
        landscape->spacing = {20, 10};
        auto* portrait = panel->AddComponent<Engine::GridLayout>();
        portrait->orientation = Engine::ScreenOrientation::Portrait;
        portrait->columns = 1;
        portrait->cellSize = {200, 100};
        // The cells start far off and one unit in size, so only a working layout can bring them to
        // the expected places.
        for (const char* name : {"A", "B", "C", "D", "E"})
            cells.push_back(ui.Box(name, panel, {999, 999}, {1, 1}));
        title = ui.Box("Title", panel, {0, 250}, {400, 50});
        title->AddComponent<Engine::LayoutElement>()->ignoreLayout = true;
    }
    Testing::UiTestScene ui;
    Engine::GameObject* panel;
    std::vector<Engine::GameObject*> cells;
    Engine::GameObject* title;
};

TEST(GridLayout, FillsRowsFromTheTopCentresTheLastRowAndLeavesNoGapForAHiddenChild) {
    GridScene grid;
    grid.cells[1]->SetActive(false);
    grid.ui.harness().Step();
    // Two rows of 110 less the last spacing: 210 tall about the centre (960, 540); a row of three is
    // 640 wide.
    EXPECT_EQ(LowerLeft(*grid.cells[0]), Vector2(640, 545));
    EXPECT_EQ(LowerLeft(*grid.cells[2]), Vector2(860, 545));  // takes the hidden B's place
    EXPECT_EQ(LowerLeft(*grid.cells[3]), Vector2(1080, 545));
    // A single cell starts at 960 - 100 = 860, one step of 110 below the first row.
    EXPECT_EQ(LowerLeft(*grid.cells[4]), Vector2(860, 435));  // alone in its row, centred
    EXPECT_EQ(LowerLeft(*grid.title), Vector2(760, 765)) << "a child that ignores layout keeps its place";
}

TEST(GridLayout, OnlyTheGridForTheWayTheScreenIsHeldActs) {
    GridScene grid;
    Engine::Screen::SetSize(1080, 1920);
    grid.ui.harness().Step();
    // One column of five, a cell's height apart.
    const float scale = grid.ui.canvas()->GetComponent<Engine::Canvas>()->scaleFactor();
    EXPECT_EQ(LowerLeft(*grid.cells[0]).x, LowerLeft(*grid.cells[4]).x);
    // From A to E are four steps of 100 units with no spacing set, so 400 units times the canvas
    // scale.
    EXPECT_NEAR(LowerLeft(*grid.cells[0]).y - LowerLeft(*grid.cells[4]).y, 400 * scale, 1e-2f);
}

}  // namespace
