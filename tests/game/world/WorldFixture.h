/*
 * Builds a level from code alone, so tests of section and piece placement need no scene files.
 * SetUp sets the process-wide services and leaves the level object inactive. A test then makes
 * templates with MakeBlock, groups them with AddSection, calls StartLevel and reads the outcome
 * through PlacedPieces. TearDown clears the process-wide settings, because they outlive the
 * fixture that supplied them.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/system/Application.h"
#include "game/player/GameStateQuery.h"
#include "game/player/PlayerControl.h"
#include "game/world/LevelBlock.h"
#include "game/world/LevelManager.h"
#include "game/world/LevelSection.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/TempFolder.h"

namespace Testing {

// A small tube world built in code: the game's state as the test sets it, a craft under its rolling
// root, and a level manager whose sections the test fills.
class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::persistentDataPath(dataDir.path());
        // A fixed seed makes random choices repeat from one test to the next.
        Engine::Random::InitState(7);
        // The lambda reads the field at each call, so a test changes the game's state by assigning
        // `state`. It holds `this`, so TearDown must replace it before the fixture dies.
        Halvex::Spiralrun::GameStateQuery::AnswerWith([this] { return state; });

        Engine::GameObject* root = harness.Create("CraftRoot");
        Engine::GameObject* craftObject = harness.Create("Craft", root->transform());
        // The craft sits 8 below the root's axis, so rolling the root carries it round a circle
        // just inside the 9 half-width of MakeBlock's shells.
        craftObject->transform()->localPosition({0, -8, 0});
        craft = craftObject->AddComponent<Halvex::Spiralrun::PlayerControl>();
        craft->speedFactor = 1;

        shelf = harness.Create("Templates");
        shelf->SetActive(false);
        levelObject = harness.Create("Level");
        // Switched off before the manager is added, so the level waits for StartLevel while the
        // test fills in its sections.
        levelObject->SetActive(false);
        level = levelObject->AddComponent<Halvex::Spiralrun::LevelManager>();
    }

    void TearDown() override {
        Halvex::Spiralrun::GameStateQuery::AnswerWith(nullptr);
        Halvex::Spiralrun::LevelManager::instance.Reset();
        Engine::Application::persistentDataPath({});
    }

    static std::shared_ptr<Engine::Mesh> BoxMesh(const Engine::Vector3& lo, const Engine::Vector3& hi) {
        auto mesh = std::make_shared<Engine::Mesh>();
        // The third point shares its coordinates with the two corners, so it cannot widen the
        // bounds: they run exactly from `lo` to `hi`.
        mesh->vertices = {lo, hi, {lo.x, hi.y, lo.z}};
        mesh->triangles = {0, 1, 2};
        // Must follow the vertices, from which the bounds are worked out.
        mesh->RecalculateBounds();
        return mesh;
    }

    // A piece template on the hidden shelf: a shell mesh from z 0 to `length`.
    Halvex::Spiralrun::LevelBlock* MakeBlock(const std::string& name, float length) {
        Engine::GameObject* go = harness.Create(name, shelf->transform());
        go->AddComponent<Engine::MeshFilter>()->sharedMesh = BoxMesh({-9, -9, 0}, {9, 9, length});
        go->AddComponent<Engine::MeshRenderer>();
        return go->AddComponent<Halvex::Spiralrun::LevelBlock>();
    }

    Halvex::Spiralrun::LevelSection* AddSection(const std::string& name, float sectionLength,
                                                std::vector<Halvex::Spiralrun::LevelBlock*> blocks,
                                                Halvex::Spiralrun::LevelBlock* first = nullptr,
                                                Halvex::Spiralrun::LevelBlock* last = nullptr) {
        Engine::GameObject* go = harness.Create(name, levelObject->transform());
        auto* section = go->AddComponent<Halvex::Spiralrun::LevelSection>();
        section->sectionLength = sectionLength;
        // Keeps chance out of the pieces' roll.
        section->randomiseRotation = false;
        for (auto* block : blocks) section->blocks.emplace_back(block);
        section->firstBlock = first;
        section->lastBlock = last;
        return section;
    }

    // Starts the level (its first-frame hook runs in the next frame).
    void StartLevel() {
        levelObject->SetActive(true);
        harness.Step(1, 0.0);
    }

    // Names of the placed pieces' sections and templates, nearest first ("S1:A").
    std::vector<std::string> PlacedPieces() const {
        std::vector<std::string> names;
        for (const auto& block : level->activeBlocks) {
            // A placed piece hangs two levels below its section, with one object between them, so
            // the section is the grandparent.
            const Engine::GameObject* section = block->transform()->parent()->parent()->gameObject();
            names.push_back(section->name() + ":" + block->gameObject()->name());
        }
        return names;
    }

    SceneHarness harness;
    TempFolder dataDir{"world"};
    Halvex::Spiralrun::GameState state = Halvex::Spiralrun::GameState::InMenus;
    Halvex::Spiralrun::PlayerControl* craft = nullptr;
    Halvex::Spiralrun::LevelManager* level = nullptr;
    Engine::GameObject* shelf = nullptr;
    Engine::GameObject* levelObject = nullptr;
};

}  // namespace Testing
