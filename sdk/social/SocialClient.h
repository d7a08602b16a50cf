#pragma once

namespace Platform {

// The social network's client.
class SocialClient {
public:
    virtual ~SocialClient() = default;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // Starts the client; no callbacks.
    virtual void Init() = 0;
};

}  // namespace Platform
