#pragma once

#include <string>

#include "engine/core/Event.h"

namespace Platform {

// What a rewarded video grants.
struct AdReward {
    std::string label;
    int amount = 0;
};

// An ad mediation service for rewarded videos. Every call names the ad unit; every event arrives
// on the main thread.
class AdMediationService {
public:
    virtual ~AdMediationService() = default;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void InitializeSdk() = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    [[nodiscard]] virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    virtual void ShowMediationDebugger() = 0;

    // The service has started; the argument is its configuration's text form.
    Engine::Event<const std::string&> OnSdkInitializedEvent;
    Engine::Event<const std::string&> OnRewardedAdLoadedEvent;
    Engine::Event<const std::string&, int> OnRewardedAdLoadFailedEvent;
    Engine::Event<const std::string&, int> OnRewardedAdFailedToDisplayEvent;
    Engine::Event<const std::string&> OnRewardedAdDisplayedEvent;
    Engine::Event<const std::string&> OnRewardedAdHiddenEvent;
    Engine::Event<const std::string&, const AdReward&> OnRewardedAdReceivedRewardEvent;
};

}  // namespace Platform
