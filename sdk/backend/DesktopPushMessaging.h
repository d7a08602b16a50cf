#pragma once

#include <filesystem>
#include <memory>

#include "sdk/backend/PushMessagingService.h"

namespace Platform {

// Push messaging on the desktop: hands out the installation's registration token (made once and
// kept in push-token.txt in the data folder) on the frame after it starts, and delivers the
// messages a developer drops into push-inbox.jsonl ({"from": ..., "data": {...}} per line), once each.
class DesktopPushMessaging final : public PushMessagingService,
                                   public std::enable_shared_from_this<DesktopPushMessaging> {
public:
    static constexpr const char* tokenFileName = "push-token.txt";
    static constexpr const char* inboxFileName = "push-inbox.jsonl";

    explicit DesktopPushMessaging(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

    // Posts the token and the waiting messages to the main thread.
    void Start();

private:
    [[nodiscard]] std::string Token() const;
    void DeliverInbox();

    std::filesystem::path dataFolder_;
};

}  // namespace Platform
