#include <gtest/gtest.h>

#include <utility>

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
    RunRecord::Distance(80);
    Prefs::Save();
    store.Relaunch();
    EXPECT_EQ(RunRecord::Distance(), 80.0f);
}

// The best score only rises through KeepScore (a tie writes nothing), is stored obscured and saved
// at once; Clear takes both forms away.
TEST(RunRecordTest, TheBestScoreRisesOnlyAndClearTakesBothFormsAway) {
    Testing::TempStore store;
    EXPECT_EQ(RunRecord::BestScore(), 0);
    for (const auto& [offered, kept] : {std::pair{100, 100}, {100, 100}, {99, 100}, {101, 101}, {-5, 101}}) {
        RunRecord::KeepScore(offered);
        EXPECT_EQ(RunRecord::BestScore(), kept) << offered;
    }
    EXPECT_FALSE(Prefs::HasKey(StorageKeys::highScoreKey)) << "kept obscured, not under its plain key";
    store.Relaunch();
    EXPECT_EQ(RunRecord::BestScore(), 101) << "saved at once";

    RunRecord::Distance(140.5f);
    RunRecord::Clear();
    store.Relaunch();
    EXPECT_EQ(RunRecord::Distance(), 0.0f);
    EXPECT_EQ(RunRecord::BestScore(), 0);
}

}  // namespace
