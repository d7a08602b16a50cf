/*
 * Tests the ad network that answers load and show requests inside the process, with its video
 * overlay and its debugger panel. The fixture steps a scene harness frame by frame, and the
 * network's callbacks write each answer as text into one list, so a test can compare both what
 * happened and in which order. A network needs an SDK key, then initialisation, then a frame
 * before its loads can succeed; a loaded video is used up by showing it. Later tests cover load
 * delays, repeatable fills from a seed, and a network destroyed while a load is pending.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/PlatformServices.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/LocalAdNetwork.h"
#include "sdk/ads/MediationDebuggerOverlay.h"
#include "tests/support/SceneHarness.h"

namespace Platform {
namespace {

constexpr const char* unit = "0123456789abcdef";

// The network with no load delay, so each answer arrives on the next frame, and its events as text.
class LocalAdNetworkTest : public ::testing::Test {
protected:
    LocalAdNetworkTest() { Engine::Screen::SetSize(1920, 1080); }

    // The settings take delay, fill rate and reward time in that order, while the parameters here
    // start with the fill rate. The listeners capture the fixture, so the network must not raise
    // events after the fixture is gone. They are added before initialisation, which is how
    // "started" gets into the list.
    std::shared_ptr<LocalAdNetwork> Make(float fillRate, float rewardSeconds = 1.0f,
                                         float loadDelaySeconds = 0.0f, std::uint32_t seed = 7u) {
        auto network = std::make_shared<LocalAdNetwork>(
            LocalAdSettings{loadDelaySeconds, fillRate, rewardSeconds}, seed);
        network->OnSdkInitializedEvent.Add([this](const std::string&) { events.push_back("started"); });
        network->OnRewardedAdLoadedEvent.Add(
            [this](const std::string& id) { events.push_back("loaded " + id); });
        network->OnRewardedAdLoadFailedEvent.Add([this](const std::string&, int code) {
            events.push_back("load failed " + std::to_string(code));
        });
        network->OnRewardedAdFailedToDisplayEvent.Add([this](const std::string&, int code) {
            events.push_back("display failed " + std::to_string(code));
        });
        network->OnRewardedAdDisplayedEvent.Add(
            [this](const std::string&) { events.push_back("displayed"); });
        network->OnRewardedAdHiddenEvent.Add([this](const std::string&) { events.push_back("hidden"); });
        network->OnRewardedAdReceivedRewardEvent.Add([this](const std::string&, const AdReward& reward) {
            events.push_back("reward " + reward.label);
        });
        return network;
    }
    // The key has to be set before InitializeSdk, and the start is only reported during the step.
    // Clearing the list afterwards drops "started", so a test's expected events begin with its own
    // calls.
    std::shared_ptr<LocalAdNetwork> Started(float fillRate, float rewardSeconds = 1.0f,
                                            float loadDelaySeconds = 0.0f, std::uint32_t seed = 7u) {
        auto network = Make(fillRate, rewardSeconds, loadDelaySeconds, seed);
        network->SetSdkKey("key");
        network->InitializeSdk();
        harness.Step();
        events.clear();
        return network;
    }
    // Loads 40 times in a row, showing each filled video; each load as 'F' (filled) or '-' (no fill).
    std::string Fills(AdMediationService& network) {
        // One step per load is enough only with no load delay. Each filled video is shown and
        // closed before the next load, so that every round begins with no video ready and the
        // string records 40 separate outcomes.
        std::string fills;
        for (int i = 0; i < 40; ++i) {
            network.LoadRewardedAd(unit);
            harness.Step();
            const bool filled = network.IsRewardedAdReady(unit);
            fills += filled ? 'F' : '-';
            if (filled) {
                network.ShowRewardedAd(unit);
                Overlay()->transform()->Find("CloseButton")->GetComponent<Engine::Button>()->Press();
                harness.Step(2);
            }
        }
        return fills;
    }
    // The temporary pointer from Started lives until the full expression ends, which keeps the
    // network alive through all 40 loads.
    std::string Fills(std::uint32_t seed) { return Fills(*Started(0.5f, 1.0f, 0.0f, seed)); }
    // Searches again on every call and gives null once the overlay is gone, so no test holds a
    // pointer to a closed one. OverlayText does not check for null and needs an overlay on show.
    [[nodiscard]] AdOverlay* Overlay() { return harness.runtime().Scenes().FindObjectOfType<AdOverlay>(); }
    [[nodiscard]] std::string OverlayText(const char* child) {
        return Overlay()->transform()->Find(child)->GetComponent<Engine::Text>()->text;
    }

    Testing::SceneHarness harness;
    std::vector<std::string> events;
};

TEST_F(LocalAdNetworkTest, StartsLoadsAndShowsAVideoThatRewardsAfterItsCountdown) {
    auto network = Make(1.0f, 1.0f);
    network->SetSdkKey("key");
    network->InitializeSdk();
    EXPECT_FALSE(network->IsInitialized()) << "the start is reported on the main thread later";
    harness.Step();
    EXPECT_TRUE(network->IsInitialized());

    network->LoadRewardedAd(unit);
    EXPECT_FALSE(network->IsRewardedAdReady(unit));
    harness.Step();
    EXPECT_TRUE(network->IsRewardedAdReady(unit));

    network->ShowRewardedAd(unit);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->gameObject()->scene(), &harness.runtime().Scenes().PersistentScene());
    EXPECT_EQ(OverlayText("Title"), "ADVERTISEMENT");
    EXPECT_EQ(OverlayText("Countdown"), "VIDEO ENDS IN 1");
    EXPECT_EQ(OverlayText("CloseHint"), "CLOSE IT ANY TIME: YOUR RUN STILL CONTINUES");
    EXPECT_FALSE(network->IsRewardedAdReady(unit)) << "a video is shown once";
    // 1.2 s in steps of 0.1 s runs past the 1 s countdown with some room for rounding.
    harness.StepSeconds(1.2, 0.1);
    EXPECT_EQ(OverlayText("Countdown"), "VIDEO ENDED");

    Overlay()->transform()->Find("CloseButton")->GetComponent<Engine::Button>()->Press();
    harness.Step(2);
    EXPECT_EQ(Overlay(), nullptr);
    // The order matters as well as the content: the reward comes before "hidden", so a listener
    // knows the outcome by the time the video closes.
    EXPECT_EQ(events, (std::vector<std::string>{"started", "loaded " + std::string(unit), "displayed",
                                                "reward continue", "hidden"}));
}

TEST_F(LocalAdNetworkTest, TheCloseButtonWorksAtOnceAndGrantsNothing) {
    // With a 30 s video, closing after one frame is far short of the countdown, so no reward line
    // may appear between "displayed" and "hidden".
    auto network = Started(1.0f, 30.0f);
    network->LoadRewardedAd(unit);
    harness.Step();
    network->ShowRewardedAd(unit);
    harness.Step();
    Overlay()->transform()->Find("CloseButton")->GetComponent<Engine::Button>()->Press();
    harness.Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded " + std::string(unit), "displayed", "hidden"}));
    network->LoadRewardedAd(unit);
    harness.Step();
    EXPECT_TRUE(network->IsRewardedAdReady(unit)) << "loads again after a show";
}

TEST_F(LocalAdNetworkTest, UnfilledLoadsFailAndShowingWithoutAVideoFailsToDisplay) {
    auto network = Started(0.0f);
    network->LoadRewardedAd(unit);
    // Asked for while the first load is still pending, this one adds no answer of its own: two
    // requests, one "load failed 204".
    network->LoadRewardedAd(unit);
    harness.Step();
    network->ShowRewardedAd(unit);
    harness.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"load failed 204", "display failed -2"}))
        << "one load at a time";
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(LocalAdNetworkTest, WithoutAnSdkKeyItNeverStartsAndLoadsFail) {
    // Uses Make because Started would set a key. The fill rate of 1 rules out an unfilled load, so
    // the failure comes from the missing start and carries -1 instead of 204.
    auto network = Make(1.0f);
    network->InitializeSdk();
    harness.Step();
    EXPECT_FALSE(network->IsInitialized());
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Error, "SDK key"), 1);
    network->LoadRewardedAd(unit);
    harness.Step();
    EXPECT_EQ(events, std::vector<std::string>{"load failed -1"});
}

TEST_F(LocalAdNetworkTest, TheMediationDebuggerListsTheLiveState) {
    auto network = Started(1.0f);
    network->ShowMediationDebugger();
    auto* debugger = harness.runtime().Scenes().FindObjectOfType<MediationDebuggerOverlay>();
    ASSERT_NE(debugger, nullptr);
    EXPECT_NE(debugger->Shown().find("Initialised: yes"), std::string::npos);
    // Started sets the key to "key", hence 3 characters.
    EXPECT_NE(debugger->Shown().find("SDK key: set, 3 characters"), std::string::npos)
        << "the key itself is not shown";
    network->LoadRewardedAd(unit);
    harness.Step(2);
    // The panel was opened before this load, so its text has to be refreshed while it is open.
    EXPECT_NE(debugger->Shown().find(std::string("Rewarded ") + unit + ": ready, loads 1, fills 1"),
              std::string::npos)
        << debugger->Shown();
    debugger->transform()->Find("CloseButton")->GetComponent<Engine::Button>()->Press();
    harness.Step();
    EXPECT_EQ(harness.runtime().Scenes().FindObjectOfType<MediationDebuggerOverlay>(), nullptr);
}

TEST_F(LocalAdNetworkTest, ALoadAnswersAfterItsDelayOfEngineRealTimeEvenWhileTheGameIsPaused) {
    auto network = Started(1.0f, 1.0f, 2.0f);
    // Stops scaled game time, so a delay counted in it would never run out.
    Engine::Time::timeScale(0);
    network->LoadRewardedAd(unit);
    // 119 frames at 60 Hz are about 1.98 s, just short of the 2 s delay; one more makes exactly 2
    // s.
    harness.Step(119);
    EXPECT_FALSE(network->IsRewardedAdReady(unit));
    harness.Step();
    EXPECT_TRUE(network->IsRewardedAdReady(unit)) << "2 s at 60 Hz is the 120th frame, on any machine";
    EXPECT_EQ(events, std::vector<std::string>{"loaded " + std::string(unit)});
}

TEST_F(LocalAdNetworkTest, TheSameSeedFillsTheSameLoads) {
    const std::string first = Fills(11u);
    EXPECT_EQ(Fills(11u), first);
    EXPECT_NE(Fills(12u), first);
    // The expected count is 20 of 40, and 11 to 29 pass. The seed is fixed, so the result is the
    // same on each run.
    const auto filled = std::count(first.begin(), first.end(), 'F');
    EXPECT_GT(filled, 10) << first << ": about half of the loads fill at a rate of 0.5";
    EXPECT_LT(filled, 30) << first;
}

// The game hands its seed to the platform services, which seed the network they make with it.
TEST_F(LocalAdNetworkTest, TheGameSeedGivenToThePlatformServicesReachesTheNetwork) {
    DeploymentSettings settings;
    settings.localAds = {0.0f, 0.5f, 1.0f};
    DeploymentSettings::Use(settings);
    // Reset comes first so that Ads makes a new network, and Seed comes before Ads because the
    // seed is handed over when the network is made. The reference is fetched again for each seed,
    // since the previous network does not outlast the reset.
    const auto fillsOfSeed = [this](std::uint64_t seed) {
        PlatformServices::Reset();
        PlatformServices::Seed(seed);
        AdMediationService& network = PlatformServices::Ads();
        network.SetSdkKey("key");
        network.InitializeSdk();
        harness.Step();
        return Fills(network);
    };
    const std::string first = fillsOfSeed(5);
    EXPECT_EQ(fillsOfSeed(5), first);
    EXPECT_NE(fillsOfSeed(6), first);
    // The services and the settings are shared by the whole process, so both are put back for the
    // tests that follow. The checks above are EXPECTs, which let this run even when one fails.
    PlatformServices::Reset();
    DeploymentSettings::Forget();
}

TEST_F(LocalAdNetworkTest, AnswersForAGoneNetworkAreDropped) {
    auto network = Started(1.0f);
    network->LoadRewardedAd(unit);
    // Drops the test's only pointer while the answer is still due on the next frame. The listeners
    // write to the fixture's list, so a late answer would show up there.
    network.reset();
    harness.Step();
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace Platform
