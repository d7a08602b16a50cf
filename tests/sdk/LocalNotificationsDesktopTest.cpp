/*
 * Checks how the desktop notification service keeps its channels and schedule on disk, using a
 * fresh temporary folder per test. A service loads what the folder holds when it is constructed
 * and saves on a change, so tests open a second service on the same folder to see what was really
 * written. Trouble with the file shows up in the captured log, while the schedule goes on in
 * memory. PrintScheduled reads the folder by itself and reports through its stream and return
 * value.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/LogCapture.h"
#include "sdk/notifications/LocalNotificationsDesktop.h"
#include "tests/sdk/PlatformTestFolder.h"

namespace Platform {
namespace {

using std::chrono::hours;
using std::chrono::system_clock;

class LocalNotificationsDesktopTest : public ::testing::Test {
protected:
    Testing::PlatformTestFolder folder;
    Engine::LogCapture log;
    const system_clock::time_point now = system_clock::now();
};

TEST_F(LocalNotificationsDesktopTest, ChannelsAndNotificationsAreKeptInTheDataFolder) {
    {
        // The block closes this service before the folder is opened again, so the next one can
        // only know what the file tells it.
        LocalNotificationsDesktop service(folder.path());
        service.RegisterChannel({"reminders", "Reminders", "Come back", 3});
        EXPECT_EQ(service.SendNotification({"Game", "later", now + hours(48)}, "reminders"), 1);
        EXPECT_EQ(service.SendNotification({"Game", "sooner", now + hours(24)}, "reminders"), 2);
    }
    LocalNotificationsDesktop reopened(folder.path());
    ASSERT_EQ(reopened.Channels().size(), 1u);
    EXPECT_EQ(reopened.Channels()[0].description, "Come back");
    ASSERT_EQ(reopened.ScheduledNotifications().size(), 2u);
    // Entries keep the order in which they were sent, not the fire order: "sooner" fires first but
    // is number 2 and stays at index 1.
    EXPECT_EQ(reopened.ScheduledNotifications()[1].notification.text, "sooner");
    // The cast cuts towards zero, so a file that drops the fraction of a second still passes: a
    // time 0.7 s short counts as 0.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(
                  reopened.ScheduledNotifications()[1].notification.fireTime - (now + hours(24)))
                  .count(),
              0);
    EXPECT_EQ(reopened.SendNotification({"Game", "third", now}, "reminders"), 3) << "numbers keep counting";

    reopened.RegisterChannel({"reminders", "Reminders", "Renamed", 4});
    reopened.CancelAllScheduledNotifications();
    // The service before it is still open, so these changes must have been saved when they were
    // made, not on destruction.
    LocalNotificationsDesktop again(folder.path());
    EXPECT_TRUE(again.ScheduledNotifications().empty());
    ASSERT_EQ(again.Channels().size(), 1u) << "registering again replaces the channel";
    EXPECT_EQ(again.Channels()[0].importance, 4);
}

// Rescheduling makes several changes in a row; a folder that takes no files says so once, not per change.
TEST_F(LocalNotificationsDesktopTest, AFolderThatTakesNoFilesIsReportedOnceUntilASaveWorks) {
    const std::filesystem::path data = folder / "data";
    // A plain file at this path makes writing inside it fail. One channel and five notifications
    // are six failed saves, yet one error is expected.
    Testing::PlatformTestFolder::Write(data, "a file where the folder should be");
    LocalNotificationsDesktop service(data);
    service.RegisterChannel({"reminders", "Reminders", "Come back", 3});
    for (int i = 0; i < 5; ++i) service.SendNotification({"Game", "later", now + hours(i + 1)}, "reminders");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                        "notifications: cannot write " + (data / "notifications.json").string()),
              1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_EQ(service.ScheduledNotifications().size(), 5u) << "the schedule is kept in memory";

    std::filesystem::remove(data);
    std::filesystem::create_directory(data);
    // This save works, which arms the report once more; the next failure therefore logs the second
    // error.
    service.CancelAllScheduledNotifications();
    EXPECT_TRUE(std::filesystem::exists(data / "notifications.json"));
    std::filesystem::remove_all(data);
    Testing::PlatformTestFolder::Write(data, "taken again");
    service.SendNotification({"Game", "again", now}, "reminders");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2) << "a new failure after a good save is news";
}

TEST_F(LocalNotificationsDesktopTest, TheListingShowsEveryNotificationByFireTime) {
    LocalNotificationsDesktop service(folder.path());
    service.RegisterChannel({"reminders", "Reminders", "Come back", 3});
    service.SendNotification({"Game", "second", now + hours(72)}, "reminders");
    service.SendNotification({"Game", "first", now + hours(24)}, "reminders");
    std::ostringstream out;
    EXPECT_EQ(LocalNotificationsDesktop::PrintScheduled(folder.path(), out), 0);
    const std::string listing = out.str();
    EXPECT_NE(listing.find("Channels: 1"), std::string::npos);
    EXPECT_NE(listing.find("Scheduled: 2"), std::string::npos);
    const auto first = listing.find("Game: first");
    const auto second = listing.find("Game: second");
    ASSERT_NE(first, std::string::npos);
    // npos is the largest size_t, so without this check a missing "second" would still pass first
    // < second.
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_NE(listing.find("[reminders]"), std::string::npos);

    std::ostringstream empty;
    Testing::PlatformTestFolder other;
    EXPECT_EQ(LocalNotificationsDesktop::PrintScheduled(other.path() / "none", empty), 0);
    EXPECT_NE(empty.str().find("Scheduled: 0"), std::string::npos);
}

TEST_F(LocalNotificationsDesktopTest, ADamagedFileIsSetAsideAndReportedNotOverwritten) {
    const auto file = folder / LocalNotificationsDesktop::fileName;
    // Valid JSON of the wrong shape: the id is a text where the service hands out whole numbers.
    // Printing must leave the file in place, since the service made next has to find it.
    Testing::PlatformTestFolder::Write(file, R"({"scheduled": [{"id": "x"}]})");
    std::ostringstream out;
    EXPECT_EQ(LocalNotificationsDesktop::PrintScheduled(folder.path(), out), 1);
    EXPECT_NE(out.str().find("malformed"), std::string::npos);

    LocalNotificationsDesktop service(folder.path());
    EXPECT_TRUE(service.ScheduledNotifications().empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "set aside"), 1);
    EXPECT_EQ(Testing::PlatformTestFolder::Read(file.string() + ".damaged"),
              R"({"scheduled": [{"id": "x"}]})");
    service.SendNotification({"Game", "fresh", now}, "reminders");
    EXPECT_EQ(LocalNotificationsDesktop(folder.path()).ScheduledNotifications().size(), 1u);
}

// Each damaged file gets a name of its own: the copy kept from an earlier launch is never replaced.
TEST_F(LocalNotificationsDesktopTest, ASecondDamagedFileIsKeptBesideTheFirst) {
    const auto file = folder / LocalNotificationsDesktop::fileName;
    // Each turn stands for one launch: the constructor finds the damaged file and keeps it under
    // the next free name, .damaged, then .damaged-2, then .damaged-3.
    for (const char* damage : {"first damage", "second damage", "third damage"}) {
        Testing::PlatformTestFolder::Write(file, damage);
        LocalNotificationsDesktop service(folder.path());
    }
    EXPECT_EQ(Testing::PlatformTestFolder::Read(file.string() + ".damaged"), "first damage");
    EXPECT_EQ(Testing::PlatformTestFolder::Read(file.string() + ".damaged-2"), "second damage");
    EXPECT_EQ(Testing::PlatformTestFolder::Read(file.string() + ".damaged-3"), "third damage");
    EXPECT_EQ(
        log.Count(Engine::LogLevel::Error, "set aside as " + file.string() + ".damaged-3 and started empty"),
        1);
}

}  // namespace
}  // namespace Platform
