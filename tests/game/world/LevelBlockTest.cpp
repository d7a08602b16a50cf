/*
 * Checks that a level block shows the texture of the stored theme, changes it when the theme event
 * is raised, and stops listening once destroyed. Init gets the list of theme numbers with their
 * textures.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/system/Prefs.h"
#include "game/settings/PlayerSettings.h"
#include "game/settings/StorageKeys.h"
#include "game/world/LevelBlock.h"
#include "tests/game/ui/TempStore.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using Engine::Prefs;
using Halvex::Spiralrun::PlayerSettings;

class LevelBlockTest : public Testing::WorldFixture {
protected:
    static std::shared_ptr<Engine::Texture2D> Shown(Halvex::Spiralrun::LevelBlock& block) {
        return block.GetComponent<Engine::MeshRenderer>()->material()->mainTexture();
    }

    Testing::TempStore store;
    // Both textures are a single pixel and are told apart by pointer.
    std::shared_ptr<Engine::Texture2D> hexCore = std::make_shared<Engine::Texture2D>(1, 1);
    std::shared_ptr<Engine::Texture2D> stripes = std::make_shared<Engine::Texture2D>(1, 1);
};

TEST_F(LevelBlockTest, APreparedPieceWearsTheStoredThemeAndFollowsEachSwitch) {
    Halvex::Spiralrun::LevelBlock* block = MakeBlock("Piece", 10);
    // Stored before Init, which picks the texture for this number.
    Prefs::SetInt(StorageKeys::currentThemeKey, 2);
    block->Init({{1, hexCore}, {2, stripes}});
    EXPECT_EQ(Shown(*block), stripes);

    // No theme button takes part here, so the test both stores the number and raises the event.
    Prefs::SetInt(StorageKeys::currentThemeKey, 1);
    PlayerSettings::OnThemeUpdated.Invoke(1);
    EXPECT_EQ(Shown(*block), hexCore);
}

TEST_F(LevelBlockTest, AnUnloadedTemplateStopsHearingTheThemeEvenThoughItWasNeverAwake) {
    Halvex::Spiralrun::LevelBlock* block = MakeBlock("Pooled", 10);
    block->Init({{1, hexCore}});
    ASSERT_TRUE(PlayerSettings::OnThemeUpdated.HasSubscribers());

    Engine::Object::Destroy(block->gameObject());
    harness.Step();
    EXPECT_FALSE(PlayerSettings::OnThemeUpdated.HasSubscribers());
    // Raised once more to show that nothing reaches the destroyed block.
    PlayerSettings::OnThemeUpdated.Invoke(1);
}

}  // namespace
