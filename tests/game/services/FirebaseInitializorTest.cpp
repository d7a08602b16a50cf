/*
 * Plays the game's online start-up step by step against fakes and checks what is visible after
 * each step. Initialize starts a dependency check, CompleteCheck with a good result leads to the
 * settings fetch, and CompleteFetch, whether it succeeds or fails, ends with the OnInitialized
 * event. The tests complete these steps by hand, so nothing depends on timing and the state
 * between two steps can be examined. The managers under test keep their state in static members,
 * which is why the checks read them through class names and not through an object.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/LogCapture.h"
#include "game/services/FirebaseInitializor.h"
#include "game/settings/StorageKeys.h"
#include "tests/support/LaunchFixture.h"

namespace {

using Platform::DependencyStatus;
using Platform::FetchStatus;
using Platform::RemoteValues;

// Shared set-up for the start-up tests: a simulated Android launch, a log capture, and a count of
// how often start-up has announced itself. Tests compare raised with exact numbers, so a duplicate
// announcement fails as surely as a lost one.
class FirebaseInitializorTest : public ::testing::Test {
protected:
    // The event is static but the handler captures this, so the subscription must not be raised
    // after the fixture has gone. The constructor body runs once launch and log exist, so both are
    // in place before the handler is added.
    FirebaseInitializorTest() {
        FirebaseInitializor::OnInitialized.Add([this] { ++raised; });
    }
    // Start-up as far as the fetch, with the dependencies available.
    void StartUpToFetch() {
        FirebaseInitializor::Initialize();
        launch.fakes.backend->CompleteCheck(DependencyStatus::Available);
        // A failed ASSERT returns from this helper alone and the calling test carries on. The
        // macro also requires the helper to return void.
        ASSERT_TRUE(launch.fakes.remoteConfig->HasPendingFetch());
    }

    // Declared before log, so the launch is set up first and torn down last; the capture lives
    // wholly inside it.
    Testing::LaunchFixture launch{Engine::RuntimePlatform::Android};
    Engine::LogCapture log;
    int raised = 0;
};

TEST_F(FirebaseInitializorTest, StartsTheBackEndThenTheRemoteSettingsThenRaisesOnce) {
    FirebaseInitializor::Initialize();
    EXPECT_EQ(launch.fakes.backend->checks, 1);
    EXPECT_EQ(launch.fakes.social->initCalls, 1)
        << "an uninitialised social client is started without callbacks";
    // Nothing has completed yet. The check has merely been requested, so the announcement must
    // still be outstanding.
    EXPECT_EQ(raised, 0);

    launch.fakes.backend->CompleteCheck(DependencyStatus::Available);
    EXPECT_TRUE(log.Contains("all dependencies resolved"));
    ASSERT_TRUE(launch.fakes.remoteConfig->HasPendingFetch());
    // The size is asserted first because the next line indexes element 0.
    ASSERT_EQ(launch.fakes.remoteConfig->fetchExpiries.size(), 1u);
    EXPECT_EQ(launch.fakes.remoteConfig->fetchExpiries[0], std::chrono::nanoseconds(8'640'000))
        << "86400 ticks of 100 ns";
    // The at call throws for a missing key and std::get throws for another type, so these lines
    // pin the key and the stored type of a default as well as its value.
    EXPECT_EQ(std::get<bool>(launch.fakes.remoteConfig->defaults.at("showFacebookButton")), true);
    EXPECT_EQ(std::get<std::string>(launch.fakes.remoteConfig->defaults.at("facebookPageURL")),
              Testing::LaunchFixture::socialPage);
    EXPECT_EQ(std::get<std::string>(launch.fakes.remoteConfig->defaults.at("shareURL")),
              Testing::LaunchFixture::shareLink);
    EXPECT_EQ(std::get<bool>(launch.fakes.remoteConfig->defaults.at("showChristmasButton")), false);

    // Until the fetch completes the properties keep their initial values, not the defaults.
    EXPECT_FALSE(RemoteSettingsManager::ShowFacebookButton());
    // At this moment the default for the page is already registered, as checked above, yet the
    // property is still empty. Reading a property before OnInitialized therefore gives neither the
    // remote value nor the default.
    EXPECT_TRUE(RemoteSettingsManager::FacebookPageURL().empty());
    EXPECT_TRUE(RemoteSettingsManager::ShareURL().empty());
    EXPECT_FALSE(AnalyticsManager::IsFirebaseInitialized);

    // The reply leaves out facebookPageURL on purpose and reverses both button defaults: true
    // becomes false and false becomes true. One reply thus covers remote values that win and a
    // missing one that falls back.
    launch.fakes.remoteConfig->CompleteFetch(FetchStatus::Success,
                                             {{"showFacebookButton", false},
                                              {"shareURL", std::string("https://links.example/new")},
                                              {"showChristmasButton", true}});
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(launch.fakes.remoteConfig->activations, 1);
    EXPECT_TRUE(AnalyticsManager::IsFirebaseInitialized);
    EXPECT_FALSE(RemoteSettingsManager::ShowFacebookButton());
    EXPECT_TRUE(RemoteSettingsManager::ShowChristmasButton());
    EXPECT_EQ(RemoteSettingsManager::ShareURL(), "https://links.example/new");
    EXPECT_EQ(RemoteSettingsManager::FacebookPageURL(), Testing::LaunchFixture::socialPage)
        << "absent remotely: default";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(FirebaseInitializorTest, AnInitialisedSocialClientIsLeftAlone) {
    // The flag must be set before Initialize, because that call is where the social client is
    // looked at.
    launch.fakes.social->initialized = true;
    FirebaseInitializor::Initialize();
    EXPECT_EQ(launch.fakes.social->initCalls, 0);
}

TEST_F(FirebaseInitializorTest, AFailedDependencyCheckLeavesAnalyticsAdsAndPushOff) {
    // Five records are above the three that push registration asks for, so push stays off below
    // because of the failed check and not because of the count.
    Engine::Prefs::SetInt(StorageKeys::highScoreAchievedCountKey, 5);
    FirebaseInitializor::Initialize();
    launch.fakes.backend->CompleteCheck(DependencyStatus::UnavailableMissing);

    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "UnavailableMissing"), 1);
    EXPECT_FALSE(launch.fakes.remoteConfig->HasPendingFetch()) << "the remote settings never start";
    // A failed check ends the start-up without an announcement, unlike a failed fetch, which still
    // raises the event. Code waiting for OnInitialized is not called in this case.
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(AnalyticsManager::IsFirebaseInitialized);
    EXPECT_FALSE(RemoteNotificationsController::isInitialized);
    EXPECT_FALSE(launch.fakes.push->OnTokenReceived.HasSubscribers());
}

TEST_F(FirebaseInitializorTest, AFailedFetchLogsAndTheBuiltInDefaultsApply) {
    StartUpToFetch();
    launch.fakes.remoteConfig->CompleteFetch(FetchStatus::Failure);

    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Error in fetching Remote Config"), 1);
    // The button was false before the fetch completed, so true here shows that the default was
    // really applied. The Christmas button is false both before and after and could not show this
    // alone.
    EXPECT_TRUE(RemoteSettingsManager::ShowFacebookButton());
    EXPECT_FALSE(RemoteSettingsManager::ShowChristmasButton());
    EXPECT_EQ(RemoteSettingsManager::FacebookPageURL(), Testing::LaunchFixture::socialPage);
    EXPECT_EQ(RemoteSettingsManager::ShareURL(), Testing::LaunchFixture::shareLink);
    EXPECT_EQ(raised, 1) << "a failed fetch still finishes the start-up";
    EXPECT_TRUE(AnalyticsManager::IsFirebaseInitialized);
}

// Traces the count through three calls: the second Initialize raises 1 at once, the end of the
// first start-up makes it 2, and a third call makes it 3. Subscribers must therefore cope with
// being called more than once, and possibly before the settings have arrived. The dependency check
// and the fetch still happen a single time.
TEST_F(FirebaseInitializorTest, ASecondInitializeRaisesAtOnceAndStartsNothing) {
    FirebaseInitializor::Initialize();
    FirebaseInitializor::Initialize();
    EXPECT_EQ(raised, 1) << "raised even though the first start-up is still under way";
    EXPECT_EQ(launch.fakes.backend->checks, 1);

    launch.fakes.backend->CompleteCheck(DependencyStatus::Available);
    launch.fakes.remoteConfig->CompleteFetch(FetchStatus::Success);
    EXPECT_EQ(raised, 2);
    FirebaseInitializor::Initialize();
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(launch.fakes.backend->checks, 1);
    EXPECT_EQ(launch.fakes.remoteConfig->fetchExpiries.size(), 1u);
}

TEST_F(FirebaseInitializorTest, PushRegistrationFollowsTheRecordCountAtTheEndOfStartUp) {
    // Exactly three is the lowest count that registers for push. It is stored before the start-up
    // begins so that it is there when the start-up ends.
    Engine::Prefs::SetInt(StorageKeys::highScoreAchievedCountKey, 3);
    StartUpToFetch();
    launch.fakes.remoteConfig->CompleteFetch(FetchStatus::Success);
    EXPECT_TRUE(RemoteNotificationsController::isInitialized);
    EXPECT_TRUE(launch.fakes.push->OnTokenReceived.HasSubscribers());
    EXPECT_TRUE(launch.fakes.push->OnMessageReceived.HasSubscribers());
}

// Remote addresses are used only when they pass the URL gate; anything else falls back.
struct AddressCase {
    // The text sent as the remote value for both addresses.
    const char* remote;
    bool accepted;
};

// Combines the start-up fixture with a parameter, so each address runs as a test of its own with a
// fresh launch.
class RemoteAddressTest : public FirebaseInitializorTest,
                          public ::testing::WithParamInterface<AddressCase> {};

TEST_P(RemoteAddressTest, OnlyHttpAddressesReplaceTheBuiltInOnes) {
    StartUpToFetch();
    // Converted to std::string so that the remote value is held as text. A bare const char* can
    // convert to bool, which would test the wrong type.
    const std::string remote = GetParam().remote;
    launch.fakes.remoteConfig->CompleteFetch(FetchStatus::Success,
                                             {{"facebookPageURL", remote}, {"shareURL", remote}});
    const std::string expectedPage = GetParam().accepted ? remote : Testing::LaunchFixture::socialPage;
    const std::string expectedShare = GetParam().accepted ? remote : Testing::LaunchFixture::shareLink;
    EXPECT_EQ(RemoteSettingsManager::FacebookPageURL(), expectedPage);
    EXPECT_EQ(RemoteSettingsManager::ShareURL(), expectedShare);
    // The same address is sent under two keys and each refusal logs its own warning, hence 2 for a
    // refused address and 0 for an accepted one.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "not an http(s) address"), GetParam().accepted ? 0 : 2);
}

// The refused cases differ in kind: one has a scheme without slashes, two contain "://" behind
// another scheme, and one has no scheme at all. Looking for "://" would not be enough to pass them
// all.
INSTANTIATE_TEST_SUITE_P(Gate, RemoteAddressTest,
                         ::testing::Values(AddressCase{"https://social.example/other", true},
                                           AddressCase{"http://links.example/x?y=1", true},
                                           AddressCase{"javascript:alert(1)", false},
                                           AddressCase{"file:///etc/passwd", false},
                                           AddressCase{"intent://scan/#Intent;scheme=zxing;end", false},
                                           AddressCase{"not a url", false}));

TEST_F(FirebaseInitializorTest, TypedReadsTruncateWideIntegersAndFallBackOnWrongTypes) {
    StartUpToFetch();
    // The two wrongly typed values contradict their defaults on purpose. Parsing "false" would
    // turn the Facebook button off and converting 1 would turn the Christmas button on, so any
    // silent conversion shows up below.
    launch.fakes.remoteConfig->CompleteFetch(FetchStatus::Success,
                                             {{"wide", std::int64_t{(1LL << 32) + 5}},
                                              {"negative", std::int64_t{-7}},
                                              {"showFacebookButton", std::string("false")},
                                              {"showChristmasButton", std::int64_t{1}}});
    // The remote number is 4294967296 + 5 = 4294967301. Keeping its low 32 bits leaves 5, while -7
    // fits in an int and comes through unchanged.
    EXPECT_EQ(RemoteSettingsManager::GetInt("wide"), 5);
    EXPECT_EQ(RemoteSettingsManager::GetInt("negative"), -7);
    EXPECT_EQ(RemoteSettingsManager::GetInt("missing"), 0);
    EXPECT_TRUE(RemoteSettingsManager::ShowFacebookButton()) << "a text is not a bool: the default holds";
    EXPECT_FALSE(RemoteSettingsManager::ShowChristmasButton()) << "a number is not a bool: the default holds";
}

}  // namespace
