#pragma once

#include <cstdint>
#include <string>

namespace Platform {
struct PushMessage;
}

// Registers with the back-end's push messaging, from the first launch after three records have been
// set, and logs what arrives.
class RemoteNotificationsController {
public:
    RemoteNotificationsController() = delete;

    static bool isInitialized;

    static void Initialize();
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const Platform::PushMessage& message);
    static void Unregister();
    // Forgets the launch's state (a new runtime, tests).
    static void Reset();

private:
    static std::uint64_t tokenHandler_;
    static std::uint64_t messageHandler_;
};
