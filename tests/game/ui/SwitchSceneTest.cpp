/*
 * Writes a one-object scene into a temporary folder, makes that folder the asset root, and steps
 * game time across a component's delay to see the running scene replaced by the one it names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/AssetDatabase.h"
#include "game/ui/SwitchScene.h"
#include "tests/game/ui/TempStore.h"
#include "tests/support/SceneHarness.h"

namespace {

// Scenes from a folder of the test's own; the game's assets come back afterwards.
class SwitchSceneTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(store.folder() / "scenes");
        std::ofstream(store.folder() / "scenes" / "Next.json") << R"({"objects": [{"name": "Arrived"}]})";
        Engine::AssetDatabase::SetRoot(store.folder());
    }
    void TearDown() override {
        Engine::AssetDatabase::SetRoot(std::filesystem::path(SPIRALRUN_SOURCE_DIR) / "assets");
    }

    Testing::TempStore store;
    Testing::SceneHarness scene;
};

TEST_F(SwitchSceneTest, LoadsTheNamedSceneOnceItsDelayOfGameTimeHasPassed) {
    Engine::GameObject* splash = scene.Create("Splash");
    // The object stays inactive until name and delay are set, so its activation is the first
    // moment the component can act on them.
    splash->SetActive(false);
    auto* switcher = splash->AddComponent<SwitchScene>();
    switcher->sceneName = "Next";
    switcher->delay = 1.0f;
    splash->SetActive(true);

    scene.StepSeconds(0.9, 0.05);
    EXPECT_NE(scene.scene().Find("Splash"), nullptr);
    // 0.9 s is short of the 1.0 s delay; 0.2 s more makes 1.1 s, two steps past it.
    scene.StepSeconds(0.2, 0.05);
    EXPECT_EQ(scene.scene().Find("Splash"), nullptr);
    EXPECT_NE(scene.scene().Find("Arrived"), nullptr);
    EXPECT_EQ(scene.log().Count(Engine::LogLevel::Error), 0);
}

}  // namespace
