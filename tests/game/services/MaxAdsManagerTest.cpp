/*
 * Tests the rewarded-video manager from service start to destruction, with the ad service replaced
 * by a fake whose events are raised by hand. The back-end event starts the service, the end of the
 * service's start triggers the first load, and later events lead to retries, callbacks and
 * reloads. Readiness is a plain flag on the fake, so a test must set it to match the moment it is
 * acting out. The manager's public entry points are static and work through one shared instance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/services/MaxAdsManager.h"
#include "tests/support/LaunchFixture.h"
#include "tests/support/SceneHarness.h"

namespace {

using Platform::AdReward;

// Creates one manager in a running scene, which is the normal state for all but the last test
// here.
class MaxAdsManagerTest : public ::testing::Test {
protected:
    MaxAdsManagerTest() {
        manager = harness.Create("Ads")->AddComponent<MaxAdsManager>();
        // The step lets the new component run its start-up code, so it is listening before a test
        // raises the back-end event.
        harness.Step();
    }
    // The time scale is global. One test sets it to 0, and without this line a failure there would
    // leave time stopped for later tests.
    ~MaxAdsManagerTest() override { Engine::Time::timeScale(1); }

    // The back-end start-up and the ad service's start, as far as the first load request.
    void Start() {
        // Raising the event directly stands in for the whole back-end start-up, so these tests
        // need no dependency check or fetch.
        FirebaseInitializor::OnInitialized.Invoke();
        launch.fakes.ads->FinishInitialization();
    }
    [[nodiscard]] std::size_t Loads() const { return launch.fakes.ads->loadRequests.size(); }
    void FailLoad() { launch.fakes.ads->OnRewardedAdLoadFailedEvent.Invoke(unit, 204); }

    // Declared before harness, so the fakes outlive the scene and its components during teardown.
    Testing::LaunchFixture launch{Engine::RuntimePlatform::Android};
    Testing::SceneHarness harness;
    // Not owned here: it belongs to the scene and must not be used once its object has been
    // destroyed.
    MaxAdsManager* manager = nullptr;
    const std::string unit = Testing::LaunchFixture::adUnit;
};

TEST_F(MaxAdsManagerTest, StartsOnlyAfterTheBackEndAndLoadsAtOnce) {
    EXPECT_EQ(launch.fakes.ads->initializeCalls, 0);
    EXPECT_FALSE(MaxAdsManager::ShowDebugger());
    EXPECT_FALSE(MaxAdsManager::ShowRewardedVideo([] {})) << "the service is not started yet";

    FirebaseInitializor::OnInitialized.Invoke();
    EXPECT_EQ(launch.fakes.ads->initializeCalls, 1);
    EXPECT_EQ(launch.fakes.ads->sdkKey, "test-sdk-key");
    EXPECT_FALSE(FirebaseInitializor::OnInitialized.HasSubscribers()) << "it removes itself when called";
    // Asking the service to start is not enough. The flag stays false until the service reports
    // that it has finished.
    EXPECT_FALSE(MaxAdsManager::isSdkInitialized);

    launch.fakes.ads->FinishInitialization();
    EXPECT_TRUE(MaxAdsManager::isSdkInitialized);
    EXPECT_EQ(launch.fakes.ads->loadRequests, std::vector<std::string>{unit});
    EXPECT_TRUE(harness.log().Contains("fake configuration"));
    EXPECT_TRUE(MaxAdsManager::ShowDebugger());
    EXPECT_EQ(launch.fakes.ads->debuggerOpened, 1);
}

TEST_F(MaxAdsManagerTest, FailedLoadsRetryAfterTwoFourAndEightSecondsUntilASuccessResetsTheCount) {
    Start();
    ASSERT_EQ(Loads(), 1u);
    // The wait doubles with each failure in a row: 2, 4, then 8 seconds. For the first, no load
    // may appear after 1.9 seconds, and one must have appeared after 2.1. The margin of 0.1 on
    // both sides is two steps of 0.05, which keeps rounding of the summed steps from deciding the
    // result.
    for (const double delay : {2.0, 4.0, 8.0}) {
        SCOPED_TRACE(delay);
        const std::size_t before = Loads();
        FailLoad();
        harness.StepSeconds(delay - 0.1, 0.05);
        EXPECT_EQ(Loads(), before) << "not before the delay";
        harness.StepSeconds(0.2, 0.05);
        EXPECT_EQ(Loads(), before + 1);
    }
    EXPECT_EQ(manager->rewardedVideoRetryAttempt, 3);

    launch.fakes.ads->OnRewardedAdLoadedEvent.Invoke(unit);
    EXPECT_EQ(manager->rewardedVideoRetryAttempt, 0);
    const std::size_t before = Loads();
    FailLoad();
    harness.StepSeconds(2.1, 0.05);
    EXPECT_EQ(Loads(), before + 1) << "back to a two-second wait after a success";
}

TEST_F(MaxAdsManagerTest, RetriesWaitOnGameTimeSoAPausedGameDoesNotReload) {
    Start();
    FailLoad();
    Engine::Time::timeScale(0);
    // Five seconds of frames would be more than enough for the two-second wait, so an unchanged
    // count shows that the wait follows scaled time.
    harness.StepSeconds(5, 0.05);
    EXPECT_EQ(Loads(), 1u);
    Engine::Time::timeScale(1);
    harness.StepSeconds(2.1, 0.05);
    EXPECT_EQ(Loads(), 2u);
}

TEST_F(MaxAdsManagerTest, ClosingAVideoEarlyRunsTheRewardBeforeTheDismissedEventThenReloads) {
    Start();
    std::vector<std::string> order;
    MaxAdsManager::OnRewardedVideoShown.Add([&] { order.push_back("shown"); });
    MaxAdsManager::OnRewardedVideoDismissed.Add([&] { order.push_back("dismissed"); });
    MaxAdsManager::OnRewardedVideoLoaded.Add(
        [&](bool ready) { order.push_back(ready ? "ready" : "not ready"); });
    launch.fakes.ads->ready = true;

    ASSERT_TRUE(MaxAdsManager::ShowRewardedVideo([&] { order.push_back("reward"); }));
    EXPECT_EQ(launch.fakes.ads->showRequests, std::vector<std::string>{unit});
    // A video on screen is used up, so the fake stops reporting one as ready. The readiness passed
    // to the loaded callback below depends on this.
    launch.fakes.ads->ready = false;
    launch.fakes.ads->OnRewardedAdDisplayedEvent.Invoke(unit);
    const std::size_t loadsBeforeClose = Loads();
    // Closed before the service granted anything.
    launch.fakes.ads->OnRewardedAdHiddenEvent.Invoke(unit);

    // The display event gives "shown" and "not ready"; the hidden event gives the other three. The
    // reward comes from the hidden event alone, since no grant was raised, and it must run before
    // "dismissed" so that listeners see the reward already applied.
    EXPECT_EQ(order, (std::vector<std::string>{"shown", "not ready", "reward", "dismissed", "not ready"}));
    EXPECT_EQ(Loads(), loadsBeforeClose + 1);
}

TEST_F(MaxAdsManagerTest, ADisplayFailureOnlyDismissesAndReloads) {
    Start();
    int rewards = 0;
    int dismissed = 0;
    MaxAdsManager::OnRewardedVideoDismissed.Add([&] { ++dismissed; });
    launch.fakes.ads->ready = true;
    ASSERT_TRUE(MaxAdsManager::ShowRewardedVideo([&] { ++rewards; }));
    launch.fakes.ads->ready = false;
    const std::size_t before = Loads();
    launch.fakes.ads->OnRewardedAdFailedToDisplayEvent.Invoke(unit, -2);
    // The callback was accepted by the show call, yet a video that never appeared must not run it.
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(Loads(), before + 1);
}

TEST_F(MaxAdsManagerTest, TheLatestCallbackWinsAndARefusedShowStoresNothing) {
    Start();
    std::vector<std::string> rewarded;
    launch.fakes.ads->ready = false;
    EXPECT_FALSE(MaxAdsManager::ShowRewardedVideo([&] { rewarded.push_back("refused"); }));
    launch.fakes.ads->ready = true;
    ASSERT_TRUE(MaxAdsManager::ShowRewardedVideo([&] { rewarded.push_back("first"); }));
    // A second accepted show replaces the stored callback instead of queueing behind it, so one
    // hidden event runs "second" and "first" is lost.
    ASSERT_TRUE(MaxAdsManager::ShowRewardedVideo([&] { rewarded.push_back("second"); }));
    launch.fakes.ads->OnRewardedAdHiddenEvent.Invoke(unit);
    EXPECT_EQ(rewarded, std::vector<std::string>{"second"});
    EXPECT_TRUE(launch.fakes.ads->OnRewardedAdReceivedRewardEvent.HasSubscribers());
    launch.fakes.ads->OnRewardedAdReceivedRewardEvent.Invoke(unit, AdReward{"continue", 1});
    EXPECT_EQ(rewarded.size(), 1u) << "the grant itself runs nothing";
}

TEST_F(MaxAdsManagerTest, ReturningToTheForegroundLoadsOnlyWhenNoVideoIsReady) {
    // A return to the foreground can come before the service has started, and must not request a
    // load then.
    harness.runtime().SendApplicationPause(false);
    EXPECT_EQ(Loads(), 0u) << "the service has not started";
    Start();
    launch.fakes.ads->ready = true;
    harness.runtime().SendApplicationPause(false);
    // Still the single load made by Start, because a ready video makes another one needless.
    EXPECT_EQ(Loads(), 1u);
    launch.fakes.ads->ready = false;
    harness.runtime().SendApplicationPause(true);
    EXPECT_EQ(Loads(), 1u) << "nothing happens on pausing";
    harness.runtime().SendApplicationPause(false);
    EXPECT_EQ(Loads(), 2u);
}

TEST_F(MaxAdsManagerTest, ASecondInstanceIsDestroyedAndTheFirstKeepsServing) {
    Engine::Ref<Engine::GameObject> second = harness.Create("MoreAds");
    second->AddComponent<MaxAdsManager>();
    harness.Step();
    // The reference tests false once its object is gone, so the whole object is removed and not
    // just the extra component.
    EXPECT_FALSE(second) << "destroyed";
    EXPECT_EQ(MaxAdsManager::sharedInstance.Get(), manager);
    Start();
    EXPECT_EQ(launch.fakes.ads->initializeCalls, 1) << "only the shared instance starts the service";
}

TEST_F(MaxAdsManagerTest, DestroyingTheInstanceUnsubscribesAndClearsTheCallbacks) {
    Start();
    MaxAdsManager::OnRewardedVideoDismissed.Add([] {});
    launch.fakes.ads->ready = true;
    ASSERT_TRUE(MaxAdsManager::ShowRewardedVideo([] {}));
    Engine::Object::Destroy(manager->gameObject());
    // Destruction is checked after a step, which gives the engine a frame to carry it out. From
    // here on manager points at nothing usable.
    harness.Step();
    EXPECT_FALSE(MaxAdsManager::sharedInstance);
    EXPECT_FALSE(MaxAdsManager::OnRewardedVideoDismissed.HasSubscribers());
    EXPECT_FALSE(MaxAdsManager::OnRewardedVideoReceivedAward);
    // The fake service lives on after the component, so a subscription left behind would call into
    // a destroyed object.
    EXPECT_FALSE(launch.fakes.ads->OnRewardedAdHiddenEvent.HasSubscribers());
    EXPECT_FALSE(launch.fakes.ads->OnRewardedAdLoadedEvent.HasSubscribers());
    // The fake still reports a ready video, so false can come only from the missing instance.
    EXPECT_FALSE(MaxAdsManager::IsRewardedVideoAvailable());
}

// Uses no fixture because the fixture would create a manager. The fake is ready, which leaves the
// missing instance as the reason for each refusal.
TEST(MaxAdsManagerWithoutInstanceTest, NothingIsAvailableAndTheCallbackNeverRuns) {
    Testing::LaunchFixture launch{Engine::RuntimePlatform::Android};
    launch.fakes.ads->ready = true;
    bool rewarded = false;
    EXPECT_FALSE(MaxAdsManager::IsRewardedVideoAvailable());
    EXPECT_FALSE(MaxAdsManager::ShowRewardedVideo([&] { rewarded = true; }));
    launch.fakes.ads->OnRewardedAdHiddenEvent.Invoke(Testing::LaunchFixture::adUnit);
    EXPECT_FALSE(rewarded);
    EXPECT_TRUE(launch.fakes.ads->showRequests.empty());
}

}  // namespace
