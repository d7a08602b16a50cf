/*
 * Checks the static TolController calls against a preferences store on disk: what they return
 * before anything is written, which entries the setters fill, and when a score goes to the game
 * services. Tests write through TolController, then read back through it, through TolPlayerPrefs
 * or straight from Prefs, so both the value and its stored form are pinned. The platform starts as
 * Android, and one test switches it to iOS.
 */
#include <gtest/gtest.h>

#include "game/services/TolController.h"
#include "game/services/TolGameCenter.h"
#include "game/settings/TolPlayerPrefs.h"
#include "tests/support/LaunchFixture.h"
#include "tests/support/SceneHarness.h"

namespace Tol {
namespace {

using Engine::Prefs;

class TolControllerTest : public ::testing::Test {
protected:
    // The store as a fresh process would see it: only what was flushed.
    void Reopen() {
        // No Save comes first; the tests that call this rely on the setters having flushed
        // already.
        Prefs::Close();
        Prefs::Open(launch.storePath());
    }
    void AddGameCenter() {
        harness.Create("GameCenter")->AddComponent<TolGameCenter>();
        harness.Step();
    }

    Testing::LaunchFixture launch{Engine::RuntimePlatform::Android};
    Testing::SceneHarness harness;
};

TEST_F(TolControllerTest, AFreshInstallReadsTheDefaults) {
    EXPECT_TRUE(TolController::AreTouchControls());
    EXPECT_EQ(TolController::GetCurrentTheme(), 1);
    EXPECT_EQ(TolController::GetHighestScore(), 0);
    EXPECT_EQ(TolController::GetLanguageIndex(), 0);
    EXPECT_EQ(TolController::GetLanguageKey(), "");
    for (int n : {0, 1, 3, 5, 17}) EXPECT_FALSE(TolController::IsNotificationScheduled(n)) << n;
    EXPECT_EQ(TolController::GetShareURL(), "") << "no fetch yet";
    EXPECT_EQ(TolController::GetiOSVersion(), -1.0f);
    EXPECT_EQ(TolController::gameCenterMaxDistanceScoreId(), Testing::LaunchFixture::leaderboard);
}

TEST_F(TolControllerTest, TheBestScoreIsKeptAndATieWritesNothing) {
    // An entry that reads 100 but is not what a write of 100 would store.
    const std::string entry = TolPlayerPrefs::GetKey(TolController::highScoreKey);
    // The reader takes the piece between the first two dollar signs, so this reads as 100, while a
    // write of 100 would leave 100$100. The marker text therefore shows whether a write took
    // place.
    Prefs::SetString(entry, "planted$100$marker");
    TolController::UpdateLevelScore(100);
    EXPECT_EQ(Prefs::GetString(entry), "planted$100$marker");
    TolController::UpdateLevelScore(99);
    EXPECT_EQ(Prefs::GetString(entry), "planted$100$marker");
    // The first value above the planted 100, so the first to replace the entry.
    TolController::UpdateLevelScore(101);
    EXPECT_EQ(TolController::GetHighestScore(), 101);
    Reopen();
    EXPECT_EQ(TolController::GetHighestScore(), 101) << "flushed at once";
    TolController::SetHighestScore(7);
    EXPECT_EQ(TolController::GetHighestScore(), 7) << "set unconditionally";
}

TEST_F(TolControllerTest, SettingsAreStoredUnderTheirKeysAndFlushed) {
    TolController::ToggleControls();
    EXPECT_FALSE(TolController::AreTouchControls());
    // The stored flag is inverted: 1 means touch controls are off, so an absent entry, read as 0,
    // gives the touch default.
    EXPECT_EQ(TolPlayerPrefs::GetInt("Dngdrqgckbffxtkoyplvdthq"), 1);
    TolController::SetLanguageIndex(4, "de");
    TolController::SetCurrentTheme(3);
    TolController::NotificationScheduled(3);
    Reopen();
    EXPECT_FALSE(TolController::AreTouchControls());
    EXPECT_EQ(TolPlayerPrefs::GetInt("LKlsdakalsdksao"), 4);
    // The language key and the theme sit in Prefs under unchanged names; the language index, the
    // control mode and the notification flag go through the disguised entries of TolPlayerPrefs.
    EXPECT_EQ(Prefs::GetString("KlxkasdoaspasKKLLKKLdsk"), "de");
    EXPECT_EQ(Prefs::GetInt("currentThemeKey", 0), 3);
    EXPECT_EQ(TolPlayerPrefs::GetInt("LNKsadlwadkqwlkdll3"), 1);
    EXPECT_TRUE(TolController::IsNotificationScheduled(3));
    EXPECT_FALSE(TolController::IsNotificationScheduled(30)) << "the number is a suffix, not a prefix match";

    TolController::ToggleControls();
    EXPECT_TRUE(TolController::AreTouchControls()) << "twice restores the mode";
    TolController::NotificationUnScheduled(3);
    EXPECT_FALSE(TolController::IsNotificationScheduled(3));
}

TEST_F(TolControllerTest, OnAndroidTheLeaderboardIsNeverTouched) {
    AddGameCenter();
    TolController::UpdateLevelScore(50);
    TolController::ShowLeaderboards();
    // The component exists here, so the empty list is due to the platform and not to an absent
    // receiver.
    EXPECT_TRUE(launch.fakes.gameServices->requests.empty());
    EXPECT_EQ(TolController::GetHighestScore(), 50) << "it only stores";
}

TEST_F(TolControllerTest, OnIosEveryDeathSubmitsItsScoreAndTheLeaderboardOpens) {
    AddGameCenter();
    Engine::Application::platform(Engine::RuntimePlatform::iOS);
    TolController::UpdateLevelScore(80);
    TolController::UpdateLevelScore(40);
    TolController::ShowLeaderboards();
    // 40 is below the best of 80 and is still submitted, while the stored best stays 80. The
    // leaderboard is opened with an empty id, hence the trailing space.
    EXPECT_EQ(launch.fakes.gameServices->requests,
              (std::vector<std::string>{"SubmitScore 80 spiralrun_distance",
                                        "SubmitScore 40 spiralrun_distance", "ShowLeaderboard "}));
    EXPECT_EQ(TolController::GetHighestScore(), 80);
}

}  // namespace
}  // namespace Tol
