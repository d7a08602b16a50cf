/*
 * Hooks two logging handlers to the push messaging service once the stored record count has
 * reached three. Initialize keeps the ids returned by Add, and Unregister hands them back to take
 * the handlers off, so Unregister has to run before Reset, which zeroes the ids.
 */
#include "game/services/RemoteNotificationsController.h"

#include "engine/core/Log.h"
#include "engine/system/InputGates.h"
#include "engine/system/Prefs.h"
#include "game/settings/StorageKeys.h"
#include "sdk/PlatformServices.h"
#include "sdk/backend/PushMessagingService.h"

bool RemoteNotificationsController::isInitialized = false;
std::uint64_t RemoteNotificationsController::tokenHandler_ = 0;
std::uint64_t RemoteNotificationsController::messageHandler_ = 0;

void RemoteNotificationsController::Initialize() {
    // The count is tested before the flag is set, so a call made with 2 records changes nothing
    // and a later call with 3 still registers.
    if (Engine::Prefs::GetInt(StorageKeys::highScoreAchievedCountKey, 0) < 3) return;
    if (isInitialized) return;
    isInitialized = true;
    Platform::PushMessagingService& push = Platform::PlatformServices::PushMessaging();
    tokenHandler_ = push.OnTokenReceived.Add(&RemoteNotificationsController::OnTokenReceived);
    messageHandler_ = push.OnMessageReceived.Add(&RemoteNotificationsController::OnMessageReceived);
}

void RemoteNotificationsController::OnTokenReceived(const std::string& /*token*/) {
    // The token identifies the installation: it stays out of the log.
    Engine::Log::Info("Received Registration Token");
}

void RemoteNotificationsController::OnMessageReceived(const Platform::PushMessage& message) {
    Engine::Log::Info("Received a new message from: " + Engine::InputGates::PrintableForLog(message.from));
}

void RemoteNotificationsController::Unregister() {
    // Before Initialize has registered anything there is nothing to remove. The flag stays true
    // afterwards, so Initialize registers again only after Reset.
    if (!isInitialized) return;
    Platform::PushMessagingService& push = Platform::PlatformServices::PushMessaging();
    push.OnTokenReceived.Remove(tokenHandler_);
    push.OnMessageReceived.Remove(messageHandler_);
}

void RemoteNotificationsController::Reset() {
    isInitialized = false;
    tokenHandler_ = 0;
    messageHandler_ = 0;
}
