/*
 * Checks which events reach the two analytics services, the engine's own and the Firebase back
 * end, and in what exact form. A table pairs each reporting call with the event expected on either
 * side. One test runs the whole table with the back end ready, the other with it not ready, and
 * fake services record what arrives. The readiness flag alone decides whether the back end gets an
 * event; the engine side does not depend on it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "game/services/AnalyticsManager.h"
#include "tests/support/LaunchFixture.h"

namespace {

using Platform::AdvertisingNetwork;
using Platform::AnalyticsData;
using Platform::AnalyticsParameter;

// One row of the table: a call to make and what each service must have recorded afterwards. The
// call is stored as a function so that each test can run it under its own readiness flag.
struct EventCase {
    const char* what;
    std::function<void()> report;
    const char* engineEvent;  // null when the engine analytics gets nothing
    AnalyticsData engineData;
    const char* backendEvent;
    std::optional<std::vector<AnalyticsParameter>> backendParameters;  // nullopt: a bare event
};

// The names are compared letter for letter and differ between the services: the end of a game is
// "game_over" for the engine and "GameEnd" for the back end. Values differ in type too. The engine
// gets the number 3 or the boolean true, the back end the strings "3" and "True". A renamed event
// would start a new series in the reports, so a change here has to be deliberate.
std::vector<EventCase> Cases() {
    using M = AnalyticsManager;
    return {
        {"game start",
         [] { M::LogGameStartEvent(3); },
         "game_start",
         {{"theme", 3}},
         "GameStart",
         std::vector<AnalyticsParameter>{{"theme", "3"}}},
        {"game end", [] { M::LogGameEndEvent(); }, "game_over", {}, "GameEnd", std::nullopt},
        // The distance reaches the manager truncated, as the run hands it over.
        {"revive",
         [] { M::LogReviveEvent(static_cast<int>(1234.9f)); },
         "Revived",
         {{"score", 1234}},
         "Reveived",
         std::vector<AnalyticsParameter>{{"score", "1234"}}},
        {"tracking answer",
         [] { M::LogIDFAStatusEvent("denied"); },
         "IDFA_Popup",
         {{"status", std::string("denied")}},
         "IDFA_Popup",
         std::vector<AnalyticsParameter>{{"status", "denied"}}},
        {"leaderboard shown",
         [] { M::LogLeaderboardShownEvent(12); },
         "LeaderboardShown",
         {{"runs", 12}},
         "LeaderboardShown",
         std::vector<AnalyticsParameter>{{"runs", "12"}}},
        {"shared",
         [] { M::LogShareEvent("Linux"); },
         "Shared",
         {{"platform", std::string("Linux")}},
         "Shared",
         std::vector<AnalyticsParameter>{{"platform", "Linux"}}},
        {"ad started",
         [] { M::LogAdStarted(true, AdvertisingNetwork::AppLovin); },
         "ad_start",
         {{"rewarded", true}, {"network", std::string("AppLovin")}},
         "AdStarted",
         std::vector<AnalyticsParameter>{{"isRewarded", "True"}, {"AdNetwork", "AppLovin"}}},
        {"ad offered",
         [] { M::LogAdOffered(false, AdvertisingNetwork::UnityAds); },
         "ad_offer",
         {{"rewarded", false}, {"network", std::string("UnityAds")}},
         "AdOffered",
         std::vector<AnalyticsParameter>{{"isRewarded", "False"}, {"AdNetwork", "UnityAds"}}},
        {"ad completed",
         [] { M::LogAdCompleted(true, AdvertisingNetwork::AdMob); },
         "ad_complete",
         {{"rewarded", true}, {"network", std::string("AdMob")}},
         "AdCompleted",
         std::vector<AnalyticsParameter>{{"isRewarded", "True"}, {"AdNetwork", "AdMob"}}},
        {"ad skipped",
         [] { M::LogAdSkip(false, AdvertisingNetwork::None); },
         "ad_skip",
         {{"rewarded", false}, {"network", std::string("None")}},
         "AdSkipped",
         std::vector<AnalyticsParameter>{{"isRewarded", "False"}, {"AdNetwork", "None"}}},
        {"back-end only", [] { M::LogFirebaseEvent("LevelUp"); }, nullptr, {}, "LevelUp", std::nullopt},
        {"back-end only with parameters",
         [] {
             // The form with a parameter list; the row before it uses the one without, which must
             // send a bare event.
             M::LogFirebaseEvent("LevelUp", {{"level", "2"}});
         },
         nullptr,
         {},
         "LevelUp",
         std::vector<AnalyticsParameter>{{"level", "2"}}},
    };
}

// Compares name and value in order, so the same parameters in another order do not match. The size
// check comes first and keeps b[i] within range.
bool SameParameters(const std::vector<AnalyticsParameter>& a, const std::vector<AnalyticsParameter>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].value != b[i].value) return false;
    }
    return true;
}

class AnalyticsManagerTest : public ::testing::Test {
protected:
    // Built anew for each test, so recorded events do not carry over from one test to the next.
    Testing::LaunchFixture launch{Engine::RuntimePlatform::Android};
};

TEST_F(AnalyticsManagerTest, OnceTheBackEndIsReadyBothServicesGetTheExactNames) {
    AnalyticsManager::IsFirebaseInitialized = true;
    for (const EventCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // Both recorders are emptied before each row, so a count of 1 below can only come from
        // this row's call.
        launch.fakes.engineAnalytics->events.clear();
        launch.fakes.backendAnalytics->events.clear();
        c.report();
        if (c.engineEvent) {
            ASSERT_EQ(launch.fakes.engineAnalytics->events.size(), 1u);
            EXPECT_EQ(launch.fakes.engineAnalytics->events[0].event, c.engineEvent);
            EXPECT_EQ(launch.fakes.engineAnalytics->events[0].data, c.engineData);
            EXPECT_EQ(launch.fakes.engineAnalytics->events[0].levelName, "");
        } else {
            // Calls meant for the back end alone must leave no trace on the engine side.
            EXPECT_TRUE(launch.fakes.engineAnalytics->events.empty());
        }
        // Stops the test when nothing arrived, since element 0 is read next.
        ASSERT_EQ(launch.fakes.backendAnalytics->events.size(), 1u);
        const auto& logged = launch.fakes.backendAnalytics->events[0];
        EXPECT_EQ(logged.name, c.backendEvent);
        // An event without parameters is not the same as one with an empty list, so presence is
        // compared before content. Being an assertion, it also protects the dereference of both
        // optionals below.
        ASSERT_EQ(logged.parameters.has_value(), c.backendParameters.has_value());
        if (c.backendParameters) {
            EXPECT_TRUE(SameParameters(*logged.parameters, *c.backendParameters));
        }
    }
}

// Relies on the flag being false when the test begins and does not set it itself.
TEST_F(AnalyticsManagerTest, BeforeTheBackEndIsReadyOnlyTheEngineEventIsSentAndNothingIsQueued) {
    for (const EventCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        launch.fakes.engineAnalytics->events.clear();
        c.report();
        // Ten of the twelve rows name an engine event; the two meant for the back end alone must
        // send nothing at all.
        EXPECT_EQ(launch.fakes.engineAnalytics->events.size(), c.engineEvent ? 1u : 0u);
    }
    // The back-end recorder is not cleared inside the loop, so this covers all the rows at once.
    EXPECT_TRUE(launch.fakes.backendAnalytics->events.empty());

    AnalyticsManager::IsFirebaseInitialized = true;
    AnalyticsManager::LogGameEndEvent();
    // If the twelve earlier calls had been queued, they would arrive together with this one and
    // the count would be 13.
    ASSERT_EQ(launch.fakes.backendAnalytics->events.size(), 1u)
        << "the earlier events were not held back for later";
    EXPECT_EQ(launch.fakes.backendAnalytics->events[0].name, "GameEnd");
}

}  // namespace
