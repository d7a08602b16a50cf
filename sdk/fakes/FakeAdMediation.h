#pragma once

#include <string>
#include <vector>

#include "sdk/ads/AdMediationService.h"

namespace Platform {

// An ad service for tests: records requests; the test decides readiness and raises the events.
class FakeAdMediation final : public AdMediationService {
public:
    std::string sdkKey;
    int initializeCalls = 0;
    bool initialized = false;
    bool ready = false;
    std::vector<std::string> loadRequests;
    std::vector<std::string> showRequests;
    int debuggerOpened = 0;

    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void InitializeSdk() override { ++initializeCalls; }
    [[nodiscard]] bool IsInitialized() const override { return initialized; }
    [[nodiscard]] bool IsRewardedAdReady(const std::string&) const override { return ready; }
    void LoadRewardedAd(const std::string& adUnitId) override { loadRequests.push_back(adUnitId); }
    void ShowRewardedAd(const std::string& adUnitId) override { showRequests.push_back(adUnitId); }
    void ShowMediationDebugger() override { ++debuggerOpened; }

    // Reports the start as the service would.
    void FinishInitialization(const std::string& configuration = "fake configuration") {
        initialized = true;
        OnSdkInitializedEvent.Invoke(configuration);
    }
};

}  // namespace Platform
