#pragma once

#include "sdk/social/SocialClient.h"

namespace Platform {

// The desktop has no social network app: the client only notes that it was started.
class DesktopSocialClient final : public SocialClient {
public:
    [[nodiscard]] bool IsInitialized() const override { return initialized_; }
    void Init() override;

private:
    bool initialized_ = false;
};

}  // namespace Platform
