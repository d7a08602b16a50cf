/*
 * Drives the game center and tracking components against fake services, and checks what they raise
 * to listeners and what they request from the platform. Answers come in as plain strings, either
 * by direct call or through the fakes' events, and go out as events recorded in one list of
 * strings. Requests go the other way and depend on the runtime platform, which some tests switch
 * halfway. Both components are found through a shared static instance, so a frame is stepped after
 * adding one before it is used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/TolGameCenter.h"
#include "game/services/TolTrackingManager.h"
#include "game/settings/RunCourse.h"
#include "tests/support/LaunchFixture.h"
#include "tests/support/SceneHarness.h"

namespace {

// All four listeners write to the same list with a prefix for each event, so a test can check the
// order across events as well as their contents.
class TolGameCenterTest : public ::testing::Test {
protected:
    TolGameCenterTest() {
        center = harness.Create("GameCenter")->AddComponent<TolGameCenter>();
        // A frame passes before the listeners are attached, so the list holds nothing from the
        // component's start-up.
        harness.Step();
        center->GCUserAuthenticated.Add([this](const std::string& v) { results.push_back("auth " + v); });
        center->GCScoreSubmitted.Add([this](const std::string& id, const std::string& error) {
            results.push_back("score " + id + "|" + error);
        });
        center->GCAchievementSubmitted.Add([this](const std::string& id, const std::string& error) {
            results.push_back("achievement " + id + "|" + error);
        });
        center->GCAchievementsReset.Add([this](const std::string& e) { results.push_back("reset " + e); });
    }

    // Members are built in this order and destroyed in reverse, so the fakes are there before the
    // harness creates a component and remain until the harness is gone.
    Testing::LaunchFixture launch{Engine::RuntimePlatform::Android};
    Testing::SceneHarness harness;
    TolGameCenter* center = nullptr;
    std::vector<std::string> results;
};

TEST_F(TolGameCenterTest, AuthenticationSucceedsOnlyOnAnEmptyError) {
    EXPECT_EQ(TolGameCenter::SharedCenter(), center);
    // The argument is an error text. A failure hands that text on to listeners, while success
    // hands on the word "Authenticated" instead of an empty string.
    center->IsAuthenticated("network down");
    EXPECT_FALSE(center->IsGameCenterAuthenticated());
    center->IsAuthenticated("");
    EXPECT_TRUE(center->IsGameCenterAuthenticated());
    center->IsAuthenticated("later error");
    EXPECT_TRUE(center->IsGameCenterAuthenticated()) << "an error leaves the status as it was";
    EXPECT_EQ(results,
              (std::vector<std::string>{"auth network down", "auth Authenticated", "auth later error"}));
}

// One raw answer and the events it must raise when passed first as a score result and then as an
// achievement result.
struct SplitCase {
    const char* result;
    std::vector<std::string> raised;
};

TEST_F(TolGameCenterTest, SubmissionResultsSplitAtUnderscores) {
    // The first piece is the id and the second the error. "a_b_c" gives id "a" and error "b", and
    // the third piece is dropped, so an id that itself contains an underscore would be cut short.
    // "board_" still counts as two pieces, with an empty error, whereas a text without an
    // underscore has just one piece and raises nothing.
    const SplitCase cases[] = {
        {"board_", {"score board|", "achievement board|"}},
        {"board_timeout", {"score board|timeout", "achievement board|timeout"}},
        {"a_b_c", {"score a|b", "achievement a|b"}},
        {"_", {"score |", "achievement |"}},
        {"noseparator", {}},
        {"", {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.result);
        // The list is shared by all rows, so it is emptied before each.
        results.clear();
        center->ScoreSubmitted(c.result);
        center->AchievementSubmitted(c.result);
        EXPECT_EQ(results, c.raised);
    }
    // A reset answer carries no id, so its text is passed on whole.
    center->AchievementReset("denied");
    EXPECT_EQ(results.back(), "reset denied");
}

TEST_F(TolGameCenterTest, PlayerVariablesFillAliasNameAndIdInOrder) {
    // Underscores alone separate the pieces, so the space inside the name survives. A later answer
    // with one piece, as below, replaces the alias and leaves the other two fields at their
    // earlier values.
    center->SetVariables("Ace_Alice Smith_G:1234");
    EXPECT_EQ(center->PlayerAlias(), "Ace");
    EXPECT_EQ(center->PlayerName(), "Alice Smith");
    EXPECT_EQ(center->PlayerId(), "G:1234");
    center->SetVariables("Bee");
    EXPECT_EQ(center->PlayerAlias(), "Bee");
    EXPECT_EQ(center->PlayerName(), "Alice Smith") << "missing pieces keep their fields";
    EXPECT_EQ(center->PlayerId(), "G:1234");
}

TEST_F(TolGameCenterTest, RequestsReachTheGameServicesOnlyOnIos) {
    // The same seven calls are made on both platforms, so the difference in recorded requests
    // comes from the platform alone.
    const auto sendAll = [this] {
        center->Authenticate();
        center->ShowLeaderboard("");
        center->ShowAchievements();
        center->ResetAchievements();
        center->SubmitScore(120, "board");
        center->SubmitIncrementalScore(5, "board");
        center->SubmitAchievement(50, "ach", true);
    };
    sendAll();
    EXPECT_TRUE(launch.fakes.gameServices->requests.empty()) << "Android";
    // The status says authenticating even though no request went out.
    EXPECT_EQ(center->currentStatus, GCStatus::kGCAuthenticating);

    // The component created under Android now sends its requests, so the platform has to be looked
    // up at the time of each call and not remembered from start-up.
    Engine::Application::platform(Engine::RuntimePlatform::iOS);
    sendAll();
    EXPECT_EQ(
        launch.fakes.gameServices->requests,
        (std::vector<std::string>{"Authenticate", "ShowLeaderboard ", "ShowAchievements", "ResetAchievements",
                                  "SubmitScore 120 board", "SubmitIncrementalScore 5 board",
                                  "SubmitAchievement 50 ach banner"}));
    // Without a check for an existing sign-in, the second Authenticate would put the status back
    // to authenticating.
    center->IsAuthenticated("");
    center->Authenticate();
    EXPECT_EQ(center->currentStatus, GCStatus::kGCAuthenticated) << "a signed-in player stays signed in";
}

TEST_F(TolGameCenterTest, OnADesktopEachRunGoesToTheLocalLeaderboardWithItsCourse) {
    using Halvex::Spiralrun::RunCourse;
    // On a desktop SubmitScore takes just a score and a board; the course, start time and run id
    // in the request come from the RunCourse state set by Choose and Begin. Both must therefore be
    // called before a run's score is submitted.
    Engine::Application::platform(Engine::RuntimePlatform::Linux);
    RunCourse::Choose(RunCourse::hard);
    RunCourse::Begin("0123456789abcdef0123456789abcdef");
    // Read before the next Begin, which replaces the start time.
    const std::int64_t first = RunCourse::StartedMs();
    const std::string firstId = "0123456789abcdef0123456789abcdef";
    const std::string secondId = "fedcba9876543210fedcba9876543210";
    center->SubmitScore(120, "board");
    // Both submissions carry the same start time and id, which is what lets them be recognised as
    // one run.
    center->SubmitScore(300, "board");  // the same run, continued after a crash
    RunCourse::Choose(RunCourse::daily);
    RunCourse::Begin("fedcba9876543210fedcba9876543210");
    const std::int64_t second = RunCourse::StartedMs();
    // The comparison is strict although the two runs begin moments apart in the test.
    EXPECT_GT(second, first) << "a later run starts later";
    center->SubmitScore(80, "board");
    center->ShowLeaderboard("");
    center->SubmitAchievement(50, "ach", true);
    // The fake hands this prepared summary to the LoadSummary callback. The list is checked right
    // after the call, so the callback has to run before LoadSummary returns.
    launch.fakes.gameServices->summary.best = {{300, "hard", first}};
    std::vector<std::int64_t> shown;
    center->LoadSummary("board", [&](const Platform::LeaderboardSummary& summary) {
        for (const auto& run : summary.best) shown.push_back(run.score);
    });
    EXPECT_EQ(launch.fakes.gameServices->requests,
              (std::vector<std::string>{
                  "SubmitRunScore 120 hard " + std::to_string(first) + " " + firstId + " board",
                  "SubmitRunScore 300 hard " + std::to_string(first) + " " + firstId + " board",
                  "SubmitRunScore 80 daily " + std::to_string(second) + " " + secondId + " board",
                  "LoadSummary board"}))
        << "the game draws the desktop's leaderboard screen itself; there are no achievements";
    EXPECT_EQ(shown, std::vector<std::int64_t>{300});

    launch.fakes.gameServices->requests.clear();
    Engine::Application::platform(Engine::RuntimePlatform::Android);
    // On Android neither the request nor the callback happens; a callback would have added -1 and
    // made the list two long. A caller there cannot wait for an answer.
    center->LoadSummary("board", [&](const Platform::LeaderboardSummary&) { shown.push_back(-1); });
    EXPECT_TRUE(launch.fakes.gameServices->requests.empty());
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(TolGameCenterTest, TheGameServicesAnswerThroughTheSharedInstance) {
    // Nothing is called on the component here: the fake's events have to find their way to it. The
    // player variables fill fields but raise no event, so the list holds the score alone.
    launch.fakes.gameServices->OnScoreSubmitted.Invoke("board_");
    launch.fakes.gameServices->OnPlayerVariables.Invoke("Ace_Alice_42");
    EXPECT_EQ(results, std::vector<std::string>{"score board|"});
    EXPECT_EQ(center->PlayerId(), "42");
    // Once disabled, the component no longer passes answers on, and the second score leaves the
    // list at one entry.
    center->enabled(false);
    launch.fakes.gameServices->OnScoreSubmitted.Invoke("other_");
    EXPECT_EQ(results.size(), 1u);
}

class TolTrackingManagerTest : public ::testing::Test {
protected:
    Testing::LaunchFixture launch{Engine::RuntimePlatform::Android};
    Testing::SceneHarness harness;
};

TEST_F(TolTrackingManagerTest, TheConsentAnswerIsReportedThenTheCompletionRuns) {
    auto* manager = harness.Create("Tracking")->AddComponent<TolTrackingManager>();
    harness.Step();
    EXPECT_EQ(TolTrackingManager::sharedInstance.Get(), manager);
    // Set before the consent answer arrives, because the completion below counts the backend's
    // events and expects to find one.
    AnalyticsManager::IsFirebaseInitialized = true;
    std::vector<std::string> order;
    // The callback records how many events the backend has at the moment it runs. A count of 1
    // proves that the report went out first; a completion that ran too early would record 0.
    TolTrackingManager::CompletionCallback = [&] {
        order.push_back("completed after " + std::to_string(launch.fakes.backendAnalytics->events.size()) +
                        " event");
    };
    launch.fakes.tracking->OnAuthorisationChanged.Invoke("authorized");
    ASSERT_EQ(launch.fakes.engineAnalytics->events.size(), 1u);
    EXPECT_EQ(launch.fakes.engineAnalytics->events[0].event, "IDFA_Popup");
    EXPECT_EQ(std::get<std::string>(launch.fakes.engineAnalytics->events[0].data.at("status")), "authorized");
    EXPECT_EQ(order, std::vector<std::string>{"completed after 1 event"});

    // Held through a Ref, which turns false once its object is destroyed, so the check below can
    // test it after the frame.
    Engine::Ref<Engine::GameObject> second = harness.Create("Tracking2");
    second->AddComponent<TolTrackingManager>();
    harness.Step();
    EXPECT_FALSE(second) << "destroyed";
    // The callback is static and belongs to the first manager's request, so the teardown of a
    // duplicate must leave it alone.
    EXPECT_TRUE(TolTrackingManager::CompletionCallback) << "a duplicate clears nothing";

    // Destroying the manager that holds the shared instance does clear the static state. The
    // callback refers to this test's locals and would otherwise dangle after the test returns.
    Engine::Object::Destroy(manager->gameObject());
    harness.Step();
    EXPECT_FALSE(TolTrackingManager::sharedInstance);
    EXPECT_FALSE(TolTrackingManager::CompletionCallback);
    EXPECT_FALSE(launch.fakes.tracking->OnAuthorisationChanged.HasSubscribers());
}

// No manager is created here, so the static call has to work without one. The completion runs
// before RequestIDFA returns, and the version query answers -1.
TEST_F(TolTrackingManagerTest, OnThisPlatformTheRequestCompletesAtOnce) {
    bool called = false;
    TolTrackingManager::RequestIDFA([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(TolTrackingManager::CanRequestIDFA());
    EXPECT_EQ(TolTrackingManager::GetiOSVersion(), -1);
}

}  // namespace
