/*
 * Plans five local reminders, each a fixed delay after the latest start or return to the
 * application. OnCreate decides whether reminders are used at all and registers their channel;
 * OnStart and each resume then replace the whole plan. A player who keeps coming back therefore
 * keeps pushing the reminders further away.
 */
#include "game/services/NotificationsController.h"

#include <chrono>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Prefs.h"
#include "game/content/ProductName.h"
#include "game/settings/StorageKeys.h"
#include "sdk/PlatformServices.h"
#include "sdk/notifications/LocalNotificationService.h"

namespace {
Platform::LocalNotificationService& Service() {
    return Platform::PlatformServices::LocalNotifications();
}
}  // namespace

ENGINE_DEFINE_COMPONENT(NotificationsController)

void NotificationsController::Describe(Engine::TypeBuilder<NotificationsController>& type) {
    type.Name("NotificationsController")
        .Method("ScheduleNotifications", &NotificationsController::ScheduleNotifications)
        .Method("RemoveLocalNotifications", &NotificationsController::RemoveLocalNotifications);
}

NotificationsController::NotificationsController()
    : msg1("Lets head into the tunnel."),
      msg2("How much distance did you cover?"),
      msg3("Watch out for the Obstacles. Save yourself"),
      msg4("Don't wait for the tunnels to catch web. Play Now!"),
      msg5("Enough of the Wait, Lets Dash!!!") {}

void NotificationsController::OnCreate() {
    Engine::SceneManager::DontDestroyOnLoad(*gameObject());
    // Reminders begin at a stored count of 3; with 2, or with no stored value, isSetup stays as it
    // was and scheduling does nothing. The count is read only here, so reaching 3 later has no
    // effect until OnCreate runs again.
    if (Engine::Prefs::GetInt(StorageKeys::highScoreAchievedCountKey, 0) < 3 || isSetup) return;
    Service().RegisterChannel({notificationsChannelId, "Spiralrun Channel", "Generic notifications",
                               Platform::NotificationChannel::defaultImportance});
    isSetup = true;
}

void NotificationsController::OnStart() {
    ScheduleNotifications();
}

void NotificationsController::OnApplicationPause(bool paused) {
    if (!paused) ScheduleNotifications();
}

void NotificationsController::ScheduleNotifications() {
    if (!isSetup) return;
    // Without this, every resume would add five more reminders to those still waiting.
    Service().CancelAllScheduledNotifications();
    AddNotification(not1Time, msg1, 1);
    AddNotification(not2Time, msg2, 2);
    AddNotification(not3Time, msg3, 3);
    AddNotification(not4Time, msg4, 4);
    AddNotification(not5Time, msg5, 5);
}

void NotificationsController::AddNotification(int time, const std::string& message, int /*id*/) {
    // The delay is in seconds from now: a time of 3600 fires one hour after this call.
    const auto fireTime = std::chrono::system_clock::now() + std::chrono::seconds(time);
    Service().SendNotification({Halvex::Spiralrun::productName, message, fireTime}, notificationsChannelId);
}

void NotificationsController::RemoveLocalNotifications() {
    Service().CancelAllScheduledNotifications();
}
