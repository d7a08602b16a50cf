/*
 * Becomes initialized inside the Init call itself, and counts the calls so a test can notice a
 * repeated one.
 */
#pragma once

#include "sdk/social/SocialClient.h"

namespace Platform {

class FakeSocialClient final : public SocialClient {
public:
    bool initialized = false;
    int initCalls = 0;

    [[nodiscard]] bool IsInitialized() const override { return initialized; }
    void Init() override {
        ++initCalls;
        initialized = true;
    }
};

}  // namespace Platform
