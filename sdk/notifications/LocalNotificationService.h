#pragma once

#include <chrono>
#include <string>

namespace Platform {

struct NotificationChannel {
    static constexpr int defaultImportance = 3;

    std::string id;
    std::string name;
    std::string description;
    int importance = defaultImportance;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime;
};

// The device's local notifications: channels, and notifications scheduled on them.
class LocalNotificationService {
public:
    virtual ~LocalNotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Returns the number the service gave the notification.
    virtual int SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
};

}  // namespace Platform
