/*
 * Checks that the current tube theme falls back to 1 while nothing is stored, without saving that
 * fallback, and that a value stored later is read back.
 */
#include <gtest/gtest.h>

#include "engine/system/Prefs.h"
#include "game/settings/StorageKeys.h"
#include "game/settings/TubeTheme.h"
#include "tests/game/ui/TempStore.h"

namespace {

using Engine::Prefs;
using Halvex::Spiralrun::TubeTheme;

TEST(TubeThemeTest, AFreshStoreWearsThemeOneAndAStoredThemeIsRead) {
    Testing::TempStore store;
    EXPECT_EQ(TubeTheme::Current(), 1);
    EXPECT_FALSE(Prefs::HasKey(StorageKeys::currentThemeKey)) << "reading writes nothing";
    Prefs::SetInt(StorageKeys::currentThemeKey, 3);
    EXPECT_EQ(TubeTheme::Current(), 3);
}

}  // namespace
