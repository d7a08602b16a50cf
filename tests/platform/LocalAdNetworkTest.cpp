/*
 * Drives the local ad network frame by frame and compares the events it raises, written as short
 * texts, with the exact list expected. The fixture subscribes to the network before it starts and
 * appends each event to one shared list, so both order and repeats are checked. A typical run sets
 * the key, initialises, steps a frame, loads, steps again, shows and then presses the overlay's
 * own close button. Answers arrive only when the harness steps, which is why nearly every request
 * is followed by a step.
 */
#include "platform/ads/LocalAdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/MediationDebuggerOverlay.h"
#include "tests/support/SceneHarness.h"

namespace Platform {
namespace {

constexpr const char* unit = "0123456789abcdef";

// The network with no load delay, so each answer arrives on the next frame, and its events as text.
class LocalAdNetworkTest : public ::testing::Test {
protected:
    // The screen gets a fixed size before a test builds an overlay, so layout does not depend on
    // what an earlier test left behind.
    LocalAdNetworkTest() { Engine::Screen::SetSize(1920, 1080); }

    // Builds a network that has not started, with every handler already attached so that the start
    // event is caught too. A fill rate of 1 makes loads succeed in these tests and 0 makes them
    // fail. The handlers write to this fixture's list through the captured pointer, so the network
    // must not raise events after the fixture is gone.
    std::shared_ptr<LocalAdNetwork> Make(float fillRate, float rewardSeconds = 1.0f) {
        auto network = std::make_shared<LocalAdNetwork>(LocalAdSettings{0.0f, fillRate, rewardSeconds}, 7u);
        network->OnSdkInitializedEvent.Add([this](const std::string&) { events.push_back("started"); });
        network->OnRewardedAdLoadedEvent.Add([this](const std::string& id) { events.push_back("loaded " + id); });
        network->OnRewardedAdLoadFailedEvent.Add(
            [this](const std::string&, int code) { events.push_back("load failed " + std::to_string(code)); });
        network->OnRewardedAdFailedToDisplayEvent.Add(
            [this](const std::string&, int code) { events.push_back("display failed " + std::to_string(code)); });
        network->OnRewardedAdDisplayedEvent.Add([this](const std::string&) { events.push_back("displayed"); });
        network->OnRewardedAdHiddenEvent.Add([this](const std::string&) { events.push_back("hidden"); });
        network->OnRewardedAdReceivedRewardEvent.Add(
            [this](const std::string&, const AdReward& reward) { events.push_back("reward " + reward.label); });
        return network;
    }
    // Takes the network through its start and then empties the list, so tests that use it compare
    // only the events of their own requests and never see "started".
    std::shared_ptr<LocalAdNetwork> Started(float fillRate, float rewardSeconds = 1.0f) {
        auto network = Make(fillRate, rewardSeconds);
        network->SetSdkKey("key");
        network->InitializeSdk();
        harness.Step();
        events.clear();
        return network;
    }
    // Null when no overlay is up, which tests use to check that a video has closed or was never
    // shown.
    [[nodiscard]] AdOverlay* Overlay() { return harness.runtime().Scenes().FindObjectOfType<AdOverlay>(); }
    // Follows the overlay, the child and its text component without checks, so call it only while
    // an overlay is up and with the name of a child that has a Text.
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
    // Initialising only asks for the start. The flag turns true after the next step, so code that
    // reads it straight after the call still sees false.
    EXPECT_FALSE(network->IsInitialized()) << "the start is reported on the main thread later";
    harness.Step();
    EXPECT_TRUE(network->IsInitialized());

    network->LoadRewardedAd(unit);
    EXPECT_FALSE(network->IsRewardedAdReady(unit));
    harness.Step();
    EXPECT_TRUE(network->IsRewardedAdReady(unit));

    network->ShowRewardedAd(unit);
    ASSERT_NE(Overlay(), nullptr);
    // The overlay belongs to the persistent scene and not to the active one.
    EXPECT_EQ(Overlay()->gameObject()->scene(), &harness.runtime().Scenes().PersistentScene());
    EXPECT_EQ(OverlayText("Title"), "Advertisement");
    EXPECT_EQ(OverlayText("Countdown"), "Reward in 1");
    // Showing uses up the loaded video at once, even while it is still playing, so another show
    // needs another load.
    EXPECT_FALSE(network->IsRewardedAdReady(unit)) << "a video is shown once";
    // Twelve steps of 0.1 s make 1.2 s, safely past the 1 s countdown.
    harness.StepSeconds(1.2, 0.1);
    EXPECT_EQ(OverlayText("Countdown"), "Reward granted");

    Overlay()->transform()->Find("CloseButton")->GetComponent<Engine::Button>()->Press();
    harness.Step(2);
    EXPECT_EQ(Overlay(), nullptr);
    // The reward comes before the hidden event, so a listener that acts on hiding already knows
    // whether the reward was earned.
    EXPECT_EQ(events, (std::vector<std::string>{"started", "loaded " + std::string(unit), "displayed", "reward continue",
                                                "hidden"}));
}

TEST_F(LocalAdNetworkTest, TheCloseButtonWorksAtOnceAndGrantsNothing) {
    // A countdown of 30 s cannot run out in the few frames this test steps, so a reward in the
    // list could only come from closing.
    auto network = Started(1.0f, 30.0f);
    network->LoadRewardedAd(unit);
    harness.Step();
    network->ShowRewardedAd(unit);
    harness.Step();
    Overlay()->transform()->Find("CloseButton")->GetComponent<Engine::Button>()->Press();
    harness.Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded " + std::string(unit), "displayed", "hidden"}));
    // Closing early must leave the ad unit usable, so a new load has to become ready as usual.
    network->LoadRewardedAd(unit);
    harness.Step();
    EXPECT_TRUE(network->IsRewardedAdReady(unit)) << "loads again after a show";
}

TEST_F(LocalAdNetworkTest, UnfilledLoadsFailAndShowingWithoutAVideoFailsToDisplay) {
    auto network = Started(0.0f);
    network->LoadRewardedAd(unit);
    // The second request arrives while the first is still waiting for its answer and is swallowed:
    // two calls give one "load failed 204".
    network->LoadRewardedAd(unit);
    harness.Step();
    // Nothing was filled, so showing reports a display failure through the event and builds no
    // overlay.
    network->ShowRewardedAd(unit);
    harness.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"load failed 204", "display failed -2"})) << "one load at a time";
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(LocalAdNetworkTest, WithoutAnSdkKeyItNeverStartsAndLoadsFail) {
    auto network = Make(1.0f);
    // No key was set, so this logs one error and leaves the network stopped. A later load is still
    // answered, with code -1, so a caller waiting for a result is not left hanging.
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
    // The key used by Started is "key", hence 3 characters: the length helps to spot a wrong
    // setting while the text stays hidden.
    EXPECT_NE(debugger->Shown().find("SDK key: set, 3 characters"), std::string::npos) << "the key itself is not shown";
    network->LoadRewardedAd(unit);
    harness.Step(2);
    // The text is read again after the load, and the same overlay must now show the new counts:
    // one load asked for, one filled.
    EXPECT_NE(debugger->Shown().find(std::string("Rewarded ") + unit + ": ready, loads 1, fills 1"), std::string::npos)
        << debugger->Shown();
    debugger->transform()->Find("CloseButton")->GetComponent<Engine::Button>()->Press();
    harness.Step();
    EXPECT_EQ(harness.runtime().Scenes().FindObjectOfType<MediationDebuggerOverlay>(), nullptr);
}

TEST_F(LocalAdNetworkTest, AnswersForAGoneNetworkAreDropped) {
    auto network = Started(1.0f);
    network->LoadRewardedAd(unit);
    // Drops the test's only reference while the answer is still pending. The step must then
    // neither crash nor raise "loaded"; the list was emptied by Started, so any entry would be a
    // late answer.
    network.reset();
    harness.Step();
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace Platform
