/*
 * Checks local reminders and push registration, both of which depend on how many record scores the
 * player has stored. For reminders the count matters when the controller starts, and each return
 * to the foreground then replaces the schedule. For push the count is looked at when Initialize is
 * called, and a successful registration happens at most once per launch. The fakes record
 * channels, schedules and cancellations, so the tests read results from there and from the log.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "game/services/NotificationsController.h"
#include "game/services/RemoteNotificationsController.h"
#include "game/settings/StorageKeys.h"
#include "tests/support/LaunchFixture.h"
#include "tests/support/SceneHarness.h"

namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

class NotificationsControllerTest : public ::testing::Test {
protected:
    // Writes the stored count that decides whether anything is set up. Call it before Launch,
    // since a later change has no effect on a controller that is already running.
    void SetRecordCount(int count) { Engine::Prefs::SetInt(StorageKeys::highScoreAchievedCountKey, count); }
    NotificationsController* Launch() {
        auto* controller = harness.Create("Notifications")->AddComponent<NotificationsController>();
        // Set-up is expected within this step. The returned pointer belongs to the scene, not to
        // the caller.
        harness.Step();
        return controller;
    }

    Testing::LaunchFixture launch{Engine::RuntimePlatform::Android};
    Testing::SceneHarness harness;
};

TEST_F(NotificationsControllerTest, BelowThreeRecordsNothingIsSetUpForTheWholeLaunch) {
    SetRecordCount(2);
    NotificationsController* controller = Launch();
    // Reaching three after the controller has started is too late: even a return to the foreground
    // sets nothing up until the next launch.
    SetRecordCount(3);
    harness.runtime().SendApplicationPause(false);
    harness.Step();
    EXPECT_FALSE(controller->isSetup);
    EXPECT_TRUE(launch.fakes.notifications->channels.empty());
    EXPECT_TRUE(launch.fakes.notifications->scheduled.empty());
    EXPECT_EQ(launch.fakes.notifications->cancelAllCalls, 0);
}

TEST_F(NotificationsControllerTest, FromThreeRecordsTheChannelAndFiveRemindersAreScheduled) {
    SetRecordCount(3);
    // The controller reads the clock itself, so the exact fire time cannot be known. Reading the
    // clock on both sides of the launch gives a window that must contain it.
    const auto before = system_clock::now();
    NotificationsController* controller = Launch();
    const auto after = system_clock::now();
    EXPECT_TRUE(controller->isSetup);

    ASSERT_EQ(launch.fakes.notifications->channels.size(), 1u);
    const Platform::NotificationChannel& channel = launch.fakes.notifications->channels[0];
    EXPECT_EQ(channel.id, "spiral_run_notifications");
    EXPECT_EQ(channel.name, "Spiralrun Channel");
    EXPECT_EQ(channel.description, "Generic notifications");
    EXPECT_EQ(channel.importance, 3);

    const struct {
        int days;
        const char* text;
    } expected[] = {{3, "Lets head into the tunnel."},
                    {7, "How much distance did you cover?"},
                    {15, "Watch out for the Obstacles. Save yourself"},
                    {20, "Don't wait for the tunnels to catch web. Play Now!"},
                    {30, "Enough of the Wait, Lets Dash!!!"}};
    // Asserted before the loop, which indexes five elements in order of delay.
    ASSERT_EQ(launch.fakes.notifications->scheduled.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto& sent = launch.fakes.notifications->scheduled[i];
        EXPECT_EQ(sent.channelId, "spiral_run_notifications");
        EXPECT_EQ(sent.notification.title, "Infinite Spiralrun 3D");
        EXPECT_EQ(sent.notification.text, expected[i].text);
        // Days become seconds: 3 x 86400 = 259200 for the first reminder and 30 x 86400 = 2592000
        // for the last, well within an int.
        const seconds delay(expected[i].days * 86400);
        EXPECT_GE(sent.notification.fireTime, before + delay);
        EXPECT_LE(sent.notification.fireTime, after + delay);
    }
}

TEST_F(NotificationsControllerTest, ReturningToTheForegroundReplacesTheRemindersNeverAddsToThem) {
    SetRecordCount(4);
    Launch();
    // Copied by value because the schedule it comes from is about to be replaced.
    const auto firstFire = launch.fakes.notifications->scheduled.at(0).notification.fireTime;
    harness.runtime().SendApplicationPause(true);
    // The one cancellation comes from the launch itself, which clears old reminders before
    // scheduling new ones.
    EXPECT_EQ(launch.fakes.notifications->cancelAllCalls, 1) << "pausing does nothing";

    harness.runtime().SendApplicationPause(false);
    EXPECT_EQ(launch.fakes.notifications->cancelAllCalls, 2);
    // Five and not ten: the return cancels the old reminders before it schedules again.
    ASSERT_EQ(launch.fakes.notifications->scheduled.size(), 5u);
    // Equal times are allowed, since both schedules may be made within one tick of the clock.
    EXPECT_GE(launch.fakes.notifications->scheduled[0].notification.fireTime, firstFire)
        << "counted from the return";
    EXPECT_EQ(launch.fakes.notifications->channels.size(), 1u) << "the channel is registered once";
}

TEST_F(NotificationsControllerTest, PushRegistrationNeedsThreeRecordsAndHappensOncePerLaunch) {
    RemoteNotificationsController::Unregister();
    EXPECT_FALSE(RemoteNotificationsController::isInitialized) << "unregistering first does nothing";

    SetRecordCount(2);
    RemoteNotificationsController::Initialize();
    EXPECT_FALSE(launch.fakes.push->OnTokenReceived.HasSubscribers());

    SetRecordCount(3);
    RemoteNotificationsController::Initialize();
    // The repeated call must not subscribe again. A second subscription would log the token
    // message twice and fail the count of 1 below.
    RemoteNotificationsController::Initialize();
    EXPECT_TRUE(RemoteNotificationsController::isInitialized);
    int handlers = 0;
    // An extra handler of the test's own shows that the event was really delivered, so the log
    // checks do not pass or fail on a dead event.
    launch.fakes.push->OnTokenReceived.Add([&](const std::string&) { ++handlers; });
    launch.fakes.push->OnTokenReceived.Invoke("secret-token-value");
    EXPECT_EQ(handlers, 1);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Info, "Registration Token"), 1) << "subscribed once only";
    EXPECT_FALSE(harness.log().Contains("secret-token-value")) << "the token stays out of the log";

    launch.fakes.push->OnMessageReceived.Invoke({"sender-42", {}});
    EXPECT_TRUE(harness.log().Contains("Received a new message from: sender-42"));

    RemoteNotificationsController::Unregister();
    // Three records are still stored, so the count would allow registration. Having registered
    // once in this launch is what prevents it.
    RemoteNotificationsController::Initialize();
    // Cleared so that the check for "late" sees nothing but what the next message causes.
    harness.log().Clear();
    launch.fakes.push->OnMessageReceived.Invoke({"late", {}});
    EXPECT_FALSE(harness.log().Contains("late")) << "not subscribed again in the same launch";
}

}  // namespace
