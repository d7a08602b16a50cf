/*
 * Checks the label shown for a key in two ways: chosen pairs of language and key against exact
 * wording, and then all keys in all languages for a label that is not empty. Both use the real
 * translation tables from the assets folder and switch the current language before asking
 * KeyLabel.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/LogCapture.h"
#include "engine/input/KeyNames.h"
#include "engine/scene/AssetDatabase.h"
#include "game/ui/KeyLabel.h"
#include "sdk/localization/Localization.h"
#include "tests/game/ui/TempStore.h"

namespace {

using Engine::Key;
using Halvex::Spiralrun::KeyLabel;
using Platform::Localization;

struct LabelCase {
    const char* language;
    Key key;
    const char* label;
};

class KeyLabelTest : public ::testing::TestWithParam<LabelCase> {
protected:
    void SetUp() override {
        Engine::AssetDatabase::SetRoot(std::filesystem::path(SPIRALRUN_SOURCE_DIR) / "assets");
        Localization::LoadDefaultTables();
    }
    // The current language is static state that outlives the fixture, so it is put back to English
    // for the tests that follow.
    void TearDown() override { (void)Localization::CurrentLanguageCode("en"); }

    Testing::TempStore store;
    Engine::LogCapture log;
};

TEST_P(KeyLabelTest, WordKeysAreNamedInTheCurrentLanguageAndTheRestBySymbol) {
    ASSERT_TRUE(Localization::CurrentLanguageCode(GetParam().language));
    EXPECT_EQ(KeyLabel::Of(GetParam().key), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, KeyLabelTest,
    ::testing::Values(LabelCase{"en", Key::Space, "Space"}, LabelCase{"de", Key::Space, "Leertaste"},
                      LabelCase{"fr", Key::Escape, "Échap"}, LabelCase{"es", Key::Return, "Intro"},
                      LabelCase{"pt", Key::Space, "Espaço"}, LabelCase{"de", Key::Home, "Pos1"},
                      LabelCase{"fr", Key::J, "J"}, LabelCase{"de", Key::LeftArrow, "←"},
                      LabelCase{"es", Key::Alpha3, "3"}));

// Runs once, outside the parameter list, so GetParam must not be used here.
TEST_F(KeyLabelTest, EveryKeyHasALabelInEveryLanguageWithoutAMissingTerm) {
    for (const std::string& code : Localization::LanguageCodes()) {
        ASSERT_TRUE(Localization::CurrentLanguageCode(code));
        // Starts at 1, leaving out the key with value 0, and stops before Count, which marks the
        // end of the list.
        for (int i = 1; i < static_cast<int>(Key::Count); ++i)
            EXPECT_FALSE(KeyLabel::Of(static_cast<Key>(i)).empty()) << code << " " << i;
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0) << "a word key without its term";
}

}  // namespace
