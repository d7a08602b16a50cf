#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <utility>

#include "engine/system/Prefs.h"
#include "game/settings/RunRecord.h"
#include "game/settings/StorageKeys.h"
#include "game/settings/TolPlayerPrefs.h"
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

// What a second game on the same store leaves: its best score, obscured as the game writes it.
void SaveBestScoreAsAnotherGame(const std::filesystem::path& file, int score) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string sql = "UPDATE prefs SET value = '" + Tol::TolPlayerPrefs::GetValue(score) +
                            "' WHERE key = '" + Tol::TolPlayerPrefs::GetKey(StorageKeys::highScoreKey) + "'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);
}

// Two games on one store: the one whose run ends later with a lower best never lowers the other's,
// and goes on from it.
TEST(RunRecordTest, ASecondGamesHigherBestScoreIsNeverLowered) {
    Testing::TempStore store;
    RunRecord::KeepScore(1775);
    SaveBestScoreAsAnotherGame(store.file(), 29465);
    RunRecord::KeepScore(13716);
    EXPECT_EQ(RunRecord::BestScore(), 29465);
    store.Relaunch();
    EXPECT_EQ(RunRecord::BestScore(), 29465);
    RunRecord::KeepScore(30000);
    store.Relaunch();
    EXPECT_EQ(RunRecord::BestScore(), 30000) << "a higher one is written";
}

}  // namespace
