#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace Platform {
struct AdReward;
}

// Drives the ad service for rewarded videos: started after the back-end, keeps one video loaded
// (retrying failed loads after 2, 4, 8 ... seconds of game time), shows one on request and runs
// the caller's reward callback when it closes. One instance lives for the whole application.
class MaxAdsManager : public Engine::Component {
    ENGINE_COMPONENT(MaxAdsManager)
public:
    static void Describe(Engine::TypeBuilder<MaxAdsManager>& type);

    static Engine::Ref<MaxAdsManager> sharedInstance;
    // Set when the ad service reports that it has started.
    static bool isSdkInitialized;
    static Engine::Event<> OnRewardedVideoShown;
    static Engine::Event<> OnRewardedVideoDismissed;
    // After every load result and every show: whether a video is ready now.
    static Engine::Event<bool> OnRewardedVideoLoaded;
    // The reward callback of the video being shown; replaced by each ShowRewardedVideo.
    static std::function<void()> OnRewardedVideoReceivedAward;

    int rewardedVideoRetryAttempt = 0;

    [[nodiscard]] static bool IsRewardedVideoAvailable();
    // False (and the callback dropped) when no video is ready.
    static bool ShowRewardedVideo(std::function<void()> RewardCallback);
    static bool ShowDebugger();
    // From a show request until the video has closed or failed to show: the video has the screen
    // and the back key.
    [[nodiscard]] static bool IsShowingRewardedVideo();
    bool ShowRewardedAd();
    [[nodiscard]] bool IsRewardedAdReady() const;
    void LoadRewardedAd();
    void CheckAndFireRewardedVideoAvailableEvent();

    void OnCreate() override;
    void OnStart() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // Forgets the application's state (a new runtime, tests).
    static void Reset();

private:
    void OnInitialized();
    void InitAds();
    void OnAdSdkInitialized(const std::string& configuration);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const Platform::AdReward& reward);
    [[nodiscard]] static const std::string& AdUnit();
    static void ClearCallbacks();

    // This is the shared instance (a destroyed component no longer answers to its Ref).
    bool isShared_ = false;
    static bool showingVideo_;
};
