#pragma once

#include <string>
#include <vector>

#include "sdk/notifications/LocalNotificationService.h"

namespace Platform {

// Local notifications for tests: what is registered and scheduled now, and how often all were cancelled.
class FakeLocalNotifications final : public LocalNotificationService {
public:
    struct Sent {
        LocalNotification notification;
        std::string channelId;
    };
    std::vector<NotificationChannel> channels;
    std::vector<Sent> scheduled;
    int cancelAllCalls = 0;

    void RegisterChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
    int SendNotification(const LocalNotification& notification, const std::string& channelId) override {
        scheduled.push_back({notification, channelId});
        return ++lastId_;
    }
    void CancelAllScheduledNotifications() override {
        ++cancelAllCalls;
        scheduled.clear();
    }

private:
    int lastId_ = 0;
};

}  // namespace Platform
