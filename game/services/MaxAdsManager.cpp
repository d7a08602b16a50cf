/*
 * Runs the life of rewarded videos as a chain of events. The back-end's start-up event starts the
 * ad service, whose own start event registers the video handlers and asks for the first load. From
 * then on a close, a failed show, a failed load and a return to the application each lead back to
 * LoadRewardedAd. Callers use the static methods, which go through the one shared instance, and
 * the static events and flags carry the results back.
 */
#include "game/services/MaxAdsManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "game/services/FirebaseInitializor.h"
#include "sdk/DeploymentSettings.h"
#include "sdk/PlatformServices.h"
#include "sdk/ads/AdMediationService.h"

Engine::Ref<MaxAdsManager> MaxAdsManager::sharedInstance;
bool MaxAdsManager::isSdkInitialized = false;
Engine::Event<> MaxAdsManager::OnRewardedVideoShown;
Engine::Event<> MaxAdsManager::OnRewardedVideoDismissed;
Engine::Event<bool> MaxAdsManager::OnRewardedVideoLoaded;
std::function<void()> MaxAdsManager::OnRewardedVideoReceivedAward;
bool MaxAdsManager::showingVideo_ = false;

namespace {
Platform::AdMediationService& Ads() {
    return Platform::PlatformServices::Ads();
}
}  // namespace

ENGINE_DEFINE_COMPONENT(MaxAdsManager)

void MaxAdsManager::Describe(Engine::TypeBuilder<MaxAdsManager>& type) {
    type.Name("MaxAdsManager").Method("LoadRewardedAd", &MaxAdsManager::LoadRewardedAd);
}

const std::string& MaxAdsManager::AdUnit() {
    return Platform::DeploymentSettings::Current().rewardedAdUnit;
}

void MaxAdsManager::OnCreate() {
    // A second instance, such as one from a reloaded scene, removes itself. Its isShared_ stays
    // false, so its OnDestroy leaves the shared instance's subscriptions and callbacks alone.
    if (sharedInstance) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    sharedInstance = this;
    isShared_ = true;
    Engine::SceneManager::DontDestroyOnLoad(*gameObject());
}

void MaxAdsManager::OnStart() {
    FirebaseInitializor::OnInitialized.Add(this, &MaxAdsManager::OnInitialized);
}

void MaxAdsManager::OnInitialized() {
    // The back-end event can be raised again by later Initialize calls; unsubscribing first keeps
    // the ad service from being started twice.
    FirebaseInitializor::OnInitialized.Remove(this, &MaxAdsManager::OnInitialized);
    InitAds();
}

void MaxAdsManager::InitAds() {
    // Subscribed before InitializeSdk, so the start report is not missed even if it comes during
    // that call.
    Ads().OnSdkInitializedEvent.Add(this, &MaxAdsManager::OnAdSdkInitialized);
    Ads().SetSdkKey(Platform::DeploymentSettings::Current().sdkKey);
    Ads().InitializeSdk();
}

void MaxAdsManager::OnAdSdkInitialized(const std::string& configuration) {
    // Unsubscribing makes this run once per start; a second run would add the video handlers
    // again.
    Ads().OnSdkInitializedEvent.Remove(this, &MaxAdsManager::OnAdSdkInitialized);
    Engine::Log::Info("ads: service started: " + configuration);
    isSdkInitialized = true;
    MaxAdsManager& shared = *sharedInstance;
    Ads().OnRewardedAdLoadedEvent.Add(&shared, &MaxAdsManager::OnRewardedAdLoadedEvent);
    Ads().OnRewardedAdLoadFailedEvent.Add(&shared, &MaxAdsManager::OnRewardedAdFailedEvent);
    Ads().OnRewardedAdFailedToDisplayEvent.Add(&shared, &MaxAdsManager::OnRewardedAdFailedToDisplayEvent);
    Ads().OnRewardedAdDisplayedEvent.Add(&shared, &MaxAdsManager::OnRewardedAdDisplayedEvent);
    Ads().OnRewardedAdHiddenEvent.Add(&shared, &MaxAdsManager::OnRewardedAdDismissedEvent);
    Ads().OnRewardedAdReceivedRewardEvent.Add(&shared, &MaxAdsManager::OnRewardedAdReceivedRewardEvent);
    shared.LoadRewardedAd();
}

bool MaxAdsManager::IsRewardedVideoAvailable() {
    return sharedInstance && sharedInstance->IsRewardedAdReady();
}

bool MaxAdsManager::ShowRewardedVideo(std::function<void()> RewardCallback) {
    if (!IsRewardedVideoAvailable()) return false;
    // Stored only once a video is known to be ready, and before the show, so that it is in place
    // when the video closes.
    OnRewardedVideoReceivedAward = std::move(RewardCallback);
    return sharedInstance->ShowRewardedAd();
}

bool MaxAdsManager::ShowDebugger() {
    if (!isSdkInitialized) return false;
    Ads().ShowMediationDebugger();
    return true;
}

bool MaxAdsManager::ShowRewardedAd() {
    if (!Ads().IsRewardedAdReady(AdUnit())) return false;
    // Set before the call, so that a failure reported during ShowRewardedAd can clear it and is
    // not overwritten afterwards.
    showingVideo_ = true;
    Ads().ShowRewardedAd(AdUnit());
    return true;
}

bool MaxAdsManager::IsShowingRewardedVideo() {
    return showingVideo_;
}

bool MaxAdsManager::IsRewardedAdReady() const {
    return Ads().IsRewardedAdReady(AdUnit());
}

void MaxAdsManager::LoadRewardedAd() {
    // Does nothing while a video is ready, which lets the retry timer, the close handler and the
    // resume handler all call it without coordinating.
    if (!IsRewardedAdReady()) Ads().LoadRewardedAd(AdUnit());
}

void MaxAdsManager::CheckAndFireRewardedVideoAvailableEvent() {
    if (OnRewardedVideoLoaded.HasSubscribers()) OnRewardedVideoLoaded.Invoke(IsRewardedAdReady());
}

void MaxAdsManager::OnRewardedAdLoadedEvent(const std::string& /*adUnitId*/) {
    // Puts the wait back to its start: the next failed load is retried after 2 seconds again.
    rewardedVideoRetryAttempt = 0;
    OnRewardedVideoLoaded.Invoke(true);
}

void MaxAdsManager::OnRewardedAdFailedEvent(const std::string& /*adUnitId*/, int /*errorCode*/) {
    // Counted up before the delay is worked out: the first failure waits 2^1 = 2 seconds, the
    // third 2^3 = 8. The wait goes on doubling until a load succeeds.
    ++rewardedVideoRetryAttempt;
    Invoke(&MaxAdsManager::LoadRewardedAd, std::pow(2.0f, static_cast<float>(rewardedVideoRetryAttempt)));
    CheckAndFireRewardedVideoAvailableEvent();
}

void MaxAdsManager::OnRewardedAdFailedToDisplayEvent(const std::string& /*adUnitId*/, int /*errorCode*/) {
    showingVideo_ = false;
    // Dismissed is raised although nothing was shown, so that listeners waiting for the end of the
    // video go on. The reward callback is not run.
    OnRewardedVideoDismissed.Invoke();
    CheckAndFireRewardedVideoAvailableEvent();
    LoadRewardedAd();
}

void MaxAdsManager::OnRewardedAdDisplayedEvent(const std::string& /*adUnitId*/) {
    OnRewardedVideoShown.Invoke();
    CheckAndFireRewardedVideoAvailableEvent();
}

void MaxAdsManager::OnRewardedAdDismissedEvent(const std::string& /*adUnitId*/) {
    // The order matters to listeners: the flag falls first, so the reward callback already sees no
    // video showing, and the reward is given before Dismissed is raised. Loading the next video
    // comes last.
    showingVideo_ = false;
    // The reward is the close itself, however long the video was watched.
    if (OnRewardedVideoReceivedAward) OnRewardedVideoReceivedAward();
    OnRewardedVideoDismissed.Invoke();
    CheckAndFireRewardedVideoAvailableEvent();
    LoadRewardedAd();
}

void MaxAdsManager::OnRewardedAdReceivedRewardEvent(const std::string& /*adUnitId*/,
                                                    const Platform::AdReward& /*reward*/) {
    // Nothing to do: the reward callback runs when the video closes.
}

void MaxAdsManager::OnApplicationPause(bool paused) {
    // Coming back to the application is another chance to load, without waiting for a pending
    // retry.
    if (!paused && Ads().IsInitialized()) LoadRewardedAd();
}

void MaxAdsManager::OnDestroy() {
    // Only the shared instance has subscriptions to take back and may clear the static callbacks.
    if (!isShared_) return;
    FirebaseInitializor::OnInitialized.RemoveAll(this);
    Platform::AdMediationService& ads = Ads();
    ads.OnSdkInitializedEvent.RemoveAll(this);
    ads.OnRewardedAdLoadedEvent.RemoveAll(this);
    ads.OnRewardedAdLoadFailedEvent.RemoveAll(this);
    ads.OnRewardedAdFailedToDisplayEvent.RemoveAll(this);
    ads.OnRewardedAdDisplayedEvent.RemoveAll(this);
    ads.OnRewardedAdHiddenEvent.RemoveAll(this);
    ads.OnRewardedAdReceivedRewardEvent.RemoveAll(this);
    ClearCallbacks();
    sharedInstance.Reset();
}

void MaxAdsManager::ClearCallbacks() {
    OnRewardedVideoShown.Clear();
    OnRewardedVideoDismissed.Clear();
    OnRewardedVideoLoaded.Clear();
    OnRewardedVideoReceivedAward = nullptr;
}

void MaxAdsManager::Reset() {
    isSdkInitialized = false;
    showingVideo_ = false;
    ClearCallbacks();
    sharedInstance.Reset();
}
