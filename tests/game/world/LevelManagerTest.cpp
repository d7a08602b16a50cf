/*
 * Drives the level manager frame by frame and checks the tube it builds: its curve, the distance
 * travelled, the order of pieces and the hold at a gate. Tests add the menu section first and the
 * run sections after it, call StartLevel, then step the harness so that pieces move, are recycled
 * and are placed. StartGame swaps the menu tube for the run sections. Tests steer through the
 * fixture's state and craft between steps, and read results from activeBlocks, PlacedPieces and
 * the shader globals.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "game/world/LevelManager.h"
#include "game/world/SectionBreak.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using Halvex::Spiralrun::GameState;
using ::testing::ElementsAre;

class LevelManagerTest : public Testing::WorldFixture {
protected:
    // S0 serves the menus, S1 and S2 the run. Each places one piece of 100 units per pass under
    // its own letter, so the order of sections can be read from the piece names.
    void TwoRunSections() {
        AddSection("S0", 1, {MakeBlock("M", 100)});
        AddSection("S1", 1, {MakeBlock("A", 100)});
        AddSection("S2", 1, {MakeBlock("B", 100)});
    }
};

TEST_F(LevelManagerTest, TheCurveMatchesTheTableAndIsZeroAtTheCraft) {
    struct Row {
        float z, x, y;
    };
    // These values hold before any travel. They carry four decimals, so the tolerance of 5e-5 is
    // half a unit of the last digit.
    const Row table[] = {{0, 10.0000f, 0.0000f},
                         {100, 10.2631f, 0.0694f},
                         {500, 11.2391f, 1.4358f},
                         {1000, 12.9608f, 2.7226f},
                         {2000, 4.3428f, -8.8084f}};
    for (const Row& row : table) {
        const auto offset = level->CalcOffset(row.z);
        EXPECT_NEAR(offset.x, row.x, 5e-5f) << "z " << row.z;
        EXPECT_NEAR(offset.y, row.y, 5e-5f) << "z " << row.z;
        EXPECT_EQ(offset.z, 0.0f);
    }
    TwoRunSections();
    StartLevel();
    harness.Step(37);
    // Compared exactly: the camera offset has to be the curve's value at the craft for the
    // distance just travelled, and one kept from an earlier frame would leave a difference.
    const auto atCraft = level->CalcOffset(0) - level->CameraOffset();
    EXPECT_EQ(atCraft, Engine::Vector3(0, 0, 0));
    EXPECT_EQ(Engine::Shader::GetGlobalFloat("_ZOffset"), level->TotalDistance());
    EXPECT_EQ(Engine::Shader::GetGlobalFloat("_Bend"), 10.0f);
    EXPECT_EQ(Engine::Shader::GetGlobalVector("_CameraOffset"), Engine::Vector4(level->CameraOffset(), 0));
}

TEST_F(LevelManagerTest, MenusScrollAtTwentyWhateverTheCraftAndACrashStopsTheRunAtOnce) {
    TwoRunSections();
    StartLevel();
    craft->crashed = true;
    harness.Step(60);
    // Sixty default steps make one second, hence 20 units. The crashed flag has no effect while in
    // the menus.
    EXPECT_NEAR(level->TotalDistance(), 20.0f, 1e-3f);

    state = GameState::Playing;
    craft->crashed = false;
    craft->acceleration = 1;
    harness.Step(1);
    const float moving = level->TotalDistance();
    // One more menu frame would reach only about 20.33, so passing 20.5 shows that the craft now
    // sets the speed.
    EXPECT_GT(moving, 20.5f);
    craft->crashed = true;
    harness.Step(10);
    EXPECT_EQ(level->TotalDistance(), moving);
}

TEST_F(LevelManagerTest, PausedTimeMovesNothing) {
    TwoRunSections();
    StartLevel();
    harness.Step(10);
    const float distance = level->TotalDistance();
    const float firstZ = level->activeBlocks.front()->transform()->position().z;
    Engine::Time::timeScale(0);
    harness.Step(30);
    EXPECT_EQ(level->TotalDistance(), distance);
    EXPECT_EQ(level->activeBlocks.front()->transform()->position().z, firstZ);
}

TEST_F(LevelManagerTest, RecyclingKeepsTheTubeContiguousAndFull) {
    AddSection("S0", 1, {MakeBlock("M", 10)});
    AddSection("S1", 3, {MakeBlock("A", 10)});
    StartLevel();
    // 1.5 pieces pass per frame: several removals happen inside one walk.
    harness.Step(40, 0.75);
    ASSERT_FALSE(level->activeBlocks.empty());
    float expected = level->activeBlocks.front()->transform()->position().z;
    // Each frame covers 20 x 0.75 = 15 units. The front piece may start at most its own length of
    // 10 behind the craft; one further back has been passed completely and must be gone.
    EXPECT_GE(expected, -10.0f);
    for (const auto& block : level->activeBlocks) {
        EXPECT_NEAR(block->transform()->position().z, expected, 1e-3f);
        expected += block->BlockLength();
    }
    // After the walk `expected` is the far end of the tube.
    EXPECT_GE(expected, level->tunnelLength);
}

TEST_F(LevelManagerTest, RunSectionsCycleAndNeverReturnToTheMenuSection) {
    TwoRunSections();
    StartLevel();
    level->StartGame();
    // A frame of zero seconds places pieces without moving the tube.
    harness.Step(1, 0.0);
    EXPECT_THAT(PlacedPieces(), ElementsAre("S1:A", "S2:B", "S1:A", "S2:B", "S1:A"));
}

TEST_F(LevelManagerTest, WithOneRunSectionItRepeats) {
    AddSection("S0", 1, {MakeBlock("M", 100)});
    AddSection("S1", 2, {MakeBlock("A", 100)});
    StartLevel();
    // After the single menu piece, S1 runs through its two pieces twice.
    EXPECT_THAT(PlacedPieces(), ElementsAre("S0:M", "S1:A", "S1:A", "S1:A", "S1:A"));
    level->Reset();
    EXPECT_EQ(level->TotalDistance(), 0.0f);
    EXPECT_TRUE(level->activeBlocks.empty());
}

TEST_F(LevelManagerTest, FirstAndLastPiecesComeOncePerPassAndNeverInTheMiddle) {
    AddSection("S0", 1, {MakeBlock("M", 50)});
    // The count of 3 covers the middle pieces only. With First and Last a pass is five pieces
    // long, which the i % 5 below relies on.
    AddSection("S1", 3, {MakeBlock("Mid1", 50), MakeBlock("Mid2", 50)}, MakeBlock("First", 50),
               MakeBlock("Last", 50));
    level->tunnelLength = 1000;
    StartLevel();
    level->StartGame();
    harness.Step(1, 0.0);
    const auto pieces = PlacedPieces();
    // Ten pieces are two full passes, and the assertion also keeps the loop's indexing in range.
    ASSERT_GE(pieces.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        const std::string& name = pieces[i];
        if (i % 5 == 0) {
            EXPECT_EQ(name, "S1:First") << i;
        } else if (i % 5 == 4) {
            EXPECT_EQ(name, "S1:Last") << i;
        } else {
            EXPECT_TRUE(name == "S1:Mid1" || name == "S1:Mid2") << i << " " << name;
        }
    }
}

TEST_F(LevelManagerTest, AGateHoldsGenerationInARunAndTheGapIsRefilledInOneFrame) {
    auto* gatePiece = MakeBlock("Gate", 100);
    auto* gate =
        harness.Create("Ring", gatePiece->transform())->AddComponent<Halvex::Spiralrun::SectionBreak>();
    gate->increaseFactor = 1.5f;
    AddSection("S0", 1, {MakeBlock("M", 100)});
    AddSection("S1", 2, {MakeBlock("A", 100)}, nullptr, gatePiece);
    // A, A and Gate fill 300 units exactly, so generation has to be needed again before the hold
    // can show.
    level->tunnelLength = 300;
    StartLevel();
    EXPECT_TRUE(level->enableGeneration) << "templates prepared in the menus hold nothing";

    state = GameState::Playing;
    level->StartGame();
    harness.Step(1, 0.0);
    EXPECT_THAT(PlacedPieces(), ElementsAre("S1:A", "S1:A", "S1:Gate"));
    EXPECT_FALSE(level->enableGeneration);
    craft->acceleration = 1;
    harness.Step(60);  // the tube ahead shortens
    EXPECT_LT(level->currentZ, level->tunnelLength);

    // The gate is taken from the placed piece, since `gate` belongs to the template.
    auto* placedGate = level->activeBlocks.back()->GetComponentInChildren<Halvex::Spiralrun::SectionBreak>();
    ASSERT_NE(placedGate, nullptr);
    placedGate->OnCollected();
    EXPECT_FLOAT_EQ(craft->SpeedMultiplier(), 1.5f);
    harness.Step(1);
    // A single step must make up the whole length lost during the 60 held frames.
    EXPECT_GE(level->currentZ, level->tunnelLength);
}

// The camera trails the craft, so the tube must reach past it: after a reset and while pieces are
// recycled, the nearest piece begins behind the camera and the pieces run on without a gap.
TEST_F(LevelManagerTest, TheTubeStaysClosedAroundTheTrailingCameraAfterResetsAndRecycles) {
    AddSection("S0", 2, {MakeBlock("M", 10)});
    AddSection("S1", 3, {MakeBlock("A", 10)});
    Engine::GameObject* rig = harness.Create("CameraRig", craft->transform());
    rig->transform()->localPosition({0, 2.6f, -7.5f});
    rig->AddComponent<Engine::Camera>();
    StartLevel();
    // An ASSERT inside a lambda returns from the lambda only, so the test goes on after it; `when`
    // tells which call failed.
    const auto expectClosed = [&](const std::string& when) {
        ASSERT_FALSE(level->activeBlocks.empty()) << when;
        float reach = level->activeBlocks.front()->transform()->position().z;
        EXPECT_LT(reach, rig->transform()->position().z) << when;
        for (const auto& block : level->activeBlocks) {
            EXPECT_NEAR(block->transform()->position().z, reach, 1e-3f) << when;
            reach += block->BlockLength();
        }
        EXPECT_GE(reach, level->tunnelLength) << when;
    };
    level->Reset();
    harness.Step(1);
    expectClosed("after a reset");
    // Two units a frame at the menu speed: every piece of 10 passes the camera on the way.
    for (int frame = 0; frame < 40; ++frame) {
        harness.Step(1, 0.1);
        expectClosed("frame " + std::to_string(frame) + " of the scroll");
    }
    level->StartGame();
    harness.Step(1);
    expectClosed("at the start of a run");
}

TEST_F(LevelManagerTest, TheDestroyHookStraightensTheTubeForWhatRendersNext) {
    TwoRunSections();
    StartLevel();
    harness.Step(5);
    Engine::Object::Destroy(levelObject);
    // No step follows Destroy, so the globals must be reset within that call. They are shared by
    // whatever draws next, not owned by the level.
    EXPECT_EQ(Engine::Shader::GetGlobalFloat("_Bend"), 0.0f);
    EXPECT_EQ(Engine::Shader::GetGlobalFloat("_BendFreq"), 1.0f);
    EXPECT_EQ(Engine::Shader::GetGlobalVector("_CameraOffset"), Engine::Vector4(0));
}

}  // namespace
