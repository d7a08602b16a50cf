#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "sdk/DeploymentSettings.h"
#include "sdk/MainThreadTimer.h"
#include "sdk/ads/AdMediationService.h"

namespace Platform {

// The desktop's ad network: a load answers after a set delay and fills at a set rate; a shown
// video is a full-screen overlay. Events are posted to the main thread.
class LocalAdNetwork final : public AdMediationService, public std::enable_shared_from_this<LocalAdNetwork> {
public:
    // No-fill error code of a load that did not fill; the others for calls made too early.
    static constexpr int noFillError = 204;
    static constexpr int notInitializedError = -1;
    static constexpr int notReadyError = -2;

    // `seed` draws the fills: the same seed fills the same loads.
    LocalAdNetwork(LocalAdSettings settings, std::uint32_t seed);

    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;
    [[nodiscard]] bool IsInitialized() const override { return initialized_; }
    [[nodiscard]] bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void ShowMediationDebugger() override;

    // The state the mediation debugger lists.
    [[nodiscard]] std::string StatusReport() const;

private:
    enum class Phase { Idle, Loading, Ready, Showing };
    struct Unit {
        Phase phase = Phase::Idle;
        int loads = 0;
        int fills = 0;
        int shows = 0;
    };
    // Runs `work` on the main thread later, unless the network is gone by then.
    void Post(double delay, std::function<void(LocalAdNetwork&)> work);
    void FinishLoad(const std::string& adUnitId);
    void FinishShow(const std::string& adUnitId);
    [[nodiscard]] static const char* PhaseName(Phase phase);

    LocalAdSettings settings_;
    std::mt19937 random_;
    std::string sdkKey_;
    bool initializing_ = false;
    bool initialized_ = false;
    std::map<std::string, Unit> units_;
    MainThreadTimer timer_;
};

}  // namespace Platform
