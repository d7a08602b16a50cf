/*
 * Checks that the record distance is a plain float entry that reads 0 when absent.
 */
#include <gtest/gtest.h>

#include "engine/system/Prefs.h"
#include "game/settings/RunRecord.h"
#include "game/settings/StorageKeys.h"
#include "tests/game/ui/TempStore.h"

namespace {

using Engine::Prefs;
using Halvex::Spiralrun::RunRecord;

TEST(RunRecordTest, AFreshStoreHasNoRecordAndOneSetIsKeptUntilTheStoreIsSaved) {
    Testing::TempStore store;
    EXPECT_EQ(RunRecord::Distance(), 0.0f);
    RunRecord::Distance(123.5f);
    EXPECT_EQ(RunRecord::Distance(), 123.5f);
    EXPECT_EQ(Prefs::GetFloat(StorageKeys::recordDistanceKey, 0), 123.5f);
    store.Relaunch();
    EXPECT_EQ(RunRecord::Distance(), 0.0f) << "not saved by itself";
    // Setting changes only the open store, so the caller must save: 80 outlives the relaunch,
    // 123.5 did not.
    RunRecord::Distance(80);
    Prefs::Save();
    store.Relaunch();
    EXPECT_EQ(RunRecord::Distance(), 80.0f);
}

}  // namespace
