/*
 * Checks the deployment settings from two sides: the shipped file must load without an error and
 * hold values of the right shape, and bad input must be logged and fall back to defaults. The
 * first test is a guard on the data, so editing the shipped file can break it without any change
 * in code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/LogCapture.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/system/InputGates.h"
#include "sdk/DeploymentSettings.h"
#include "tests/sdk/PlatformTestFolder.h"

namespace Platform {
namespace {

// Characters pass through unsigned char because the C character tests are undefined for negative
// values. An empty text passes, so callers check the length as well.
bool AllOf(const std::string& text, int (*test)(int)) {
    return std::all_of(text.begin(), text.end(), [test](unsigned char c) { return test(c) != 0; });
}

TEST(DeploymentSettingsTest, TheShippedFileHoldsEveryValueInItsForm) {
    Engine::LogCapture log;
    const DeploymentSettings s =
        DeploymentSettings::Load(Engine::AssetDatabase::FullPath("config/deployment.json"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(s.sdkKey.size(), 86u);
    EXPECT_TRUE(std::all_of(s.sdkKey.begin(), s.sdkKey.end(),
                            [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; }));
    EXPECT_EQ(s.rewardedAdUnit.size(), 16u);
    // Digits and a to f pass, while A to F are hex digits but upper case and fail.
    EXPECT_TRUE(AllOf(s.rewardedAdUnit, [](int c) { return std::isxdigit(c) && !std::isupper(c) ? 1 : 0; }));
    EXPECT_EQ(s.leaderboardId.size(), 18u);
    for (const std::string* url : {&s.appStorePage, &s.googlePlayPage, &s.facebookPageURL, &s.shareURL}) {
        EXPECT_TRUE(Engine::InputGates::IsOpenableUrl(*url)) << *url;
    }
    EXPECT_FALSE(s.cheatSalt.empty());
    // With an empty map the loop below would check nothing, so the test stops here instead.
    ASSERT_FALSE(s.cheatPasswordDigests.empty());
    for (const auto& [name, digest] : s.cheatPasswordDigests) {
        EXPECT_EQ(digest.size(), 64u) << name;
        EXPECT_TRUE(AllOf(digest, [](int c) { return std::isxdigit(c) && !std::isupper(c) ? 1 : 0; }))
            << name;
    }
    EXPECT_TRUE(std::filesystem::exists(Engine::AssetDatabase::FullPath(s.remoteConfigSource)));
}

TEST(DeploymentSettingsTest, WrongTypesAndBrokenFilesAreLoggedAndKeepTheDefaults) {
    Engine::LogCapture log;
    const auto s = DeploymentSettings::FromJson(
        nlohmann::json::parse(
            R"({"sdkKey": 5, "leaderboardId": "board", "localAds": {"fillRate": "high", "loadDelaySeconds": 0.5},
                                  "cheatPasswordDigests": {"good": "abc", "bad": 1}})"),
        "deployment.json");
    EXPECT_EQ(s.sdkKey, "");
    EXPECT_EQ(s.leaderboardId, "board");
    // The text "high" is refused and the default of 1 stays, while its neighbour loadDelaySeconds
    // is still read: one bad value does not spoil its group.
    EXPECT_FLOAT_EQ(s.localAds.fillRate, 1.0f);
    EXPECT_FLOAT_EQ(s.localAds.loadDelaySeconds, 0.5f);
    EXPECT_EQ(s.cheatPasswordDigests.size(), 1u);
    // Three values have the wrong type: the number for sdkKey, the text for fillRate and the
    // number for "bad". Each gives one line naming the file. The digest "abc" is kept, so its
    // length is not checked at loading.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "deployment.json"), 3);

    Testing::PlatformTestFolder folder;
    Testing::PlatformTestFolder::Write(folder / "broken.json", "{ not json");
    log.Clear();
    EXPECT_EQ(DeploymentSettings::Load(folder / "broken.json").sdkKey, "");
    EXPECT_EQ(DeploymentSettings::Load(folder / "missing.json").sdkKey, "");
    // The log was cleared above, so the broken and the missing file together account for these two
    // errors.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
}

}  // namespace
}  // namespace Platform
