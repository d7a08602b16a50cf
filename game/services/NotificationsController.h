#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

// Keeps five reminder notifications pending, 3 to 30 days after the last start or return to the
// foreground, once the player has set three records (counted at the launch's start).
class NotificationsController : public Engine::Component {
    ENGINE_COMPONENT(NotificationsController)
public:
    static void Describe(Engine::TypeBuilder<NotificationsController>& type);

    static constexpr const char* notificationsChannelId = "spiral_run_notifications";
    static constexpr int dayTime = 86400;
    static constexpr int not1Time = 259200;
    static constexpr int not2Time = 604800;
    static constexpr int not3Time = 1296000;
    static constexpr int not4Time = 1728000;
    static constexpr int not5Time = 2592000;

    std::string msg1;
    std::string msg2;
    std::string msg3;
    std::string msg4;
    std::string msg5;
    bool isSetup = false;

    NotificationsController();

    void ScheduleNotifications();
    // `id` is not passed on: the service numbers its notifications itself.
    void AddNotification(int time, const std::string& message, int id);
    void RemoveLocalNotifications();

    void OnCreate() override;
    void OnStart() override;
    void OnApplicationPause(bool paused) override;
};
