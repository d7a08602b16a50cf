#pragma once

#include <filesystem>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "sdk/notifications/LocalNotificationService.h"

namespace Platform {

// Local notifications on the desktop: channels and scheduled notifications kept in
// notifications.json in the data folder (replaced whole on every change), for a developer to list.
class LocalNotificationsDesktop final : public LocalNotificationService {
public:
    static constexpr const char* fileName = "notifications.json";

    struct Scheduled {
        int id = 0;
        std::string channelId;
        LocalNotification notification;
    };

    explicit LocalNotificationsDesktop(const std::filesystem::path& dataFolder);

    void RegisterChannel(const NotificationChannel& channel) override;
    int SendNotification(const LocalNotification& notification, const std::string& channelId) override;
    void CancelAllScheduledNotifications() override;

    [[nodiscard]] const std::vector<NotificationChannel>& Channels() const { return channels_; }
    [[nodiscard]] const std::vector<Scheduled>& ScheduledNotifications() const { return scheduled_; }

    // Prints the channels and the scheduled notifications of a data folder, by fire time, in local
    // time. Returns 0, or 1 after one line on `out` when the file is damaged.
    static int PrintScheduled(const std::filesystem::path& dataFolder, std::ostream& out);

private:
    void Load();
    void Save() const;
    void ReportSaveFailure(const std::string& problem) const;

    std::filesystem::path file_;
    std::vector<NotificationChannel> channels_;
    std::vector<Scheduled> scheduled_;
    int lastId_ = 0;
    mutable bool saveFailureLogged_ = false;  // until a save works again
};

}  // namespace Platform
