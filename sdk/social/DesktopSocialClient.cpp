/*
 * Starts the client by setting a flag; repeated calls return without logging again.
 */
#include "sdk/social/DesktopSocialClient.h"

#include "engine/core/Log.h"

namespace Platform {

void DesktopSocialClient::Init() {
    if (initialized_) return;
    initialized_ = true;
    Engine::Log::Info("social: client started");
}

}  // namespace Platform
