#pragma once

#include <cstdint>
#include <memory>

namespace Platform {

class AdMediationService;
class BackendAnalyticsService;
class BackendClient;
class EngineAnalyticsService;
class GameServicesLayer;
class InAppReviewService;
class LocalNotificationService;
class PushMessagingService;
class RemoteConfigService;
class RunServerService;
class ShareSheetService;
class SocialClient;
class TrackingConsentLayer;

// The services the game calls, one of each. Each is the desktop implementation (made on first use
// from the deployment settings and the data folder) unless another was installed (tests, other
// front ends). Main thread only.
class PlatformServices {
public:
    [[nodiscard]] static AdMediationService& Ads();
    [[nodiscard]] static BackendClient& Backend();
    [[nodiscard]] static RemoteConfigService& RemoteConfig();
    [[nodiscard]] static BackendAnalyticsService& BackendAnalytics();
    [[nodiscard]] static PushMessagingService& PushMessaging();
    [[nodiscard]] static EngineAnalyticsService& EngineAnalytics();
    [[nodiscard]] static SocialClient& Social();
    [[nodiscard]] static LocalNotificationService& LocalNotifications();
    [[nodiscard]] static InAppReviewService& InAppReview();
    [[nodiscard]] static ShareSheetService& ShareSheet();
    [[nodiscard]] static GameServicesLayer& GameServices();
    [[nodiscard]] static TrackingConsentLayer& TrackingConsent();
    [[nodiscard]] static RunServerService& RunServer();

    static void Install(std::shared_ptr<AdMediationService> service);
    static void Install(std::shared_ptr<BackendClient> service);
    static void Install(std::shared_ptr<RemoteConfigService> service);
    static void Install(std::shared_ptr<BackendAnalyticsService> service);
    static void Install(std::shared_ptr<PushMessagingService> service);
    static void Install(std::shared_ptr<EngineAnalyticsService> service);
    static void Install(std::shared_ptr<SocialClient> service);
    static void Install(std::shared_ptr<LocalNotificationService> service);
    static void Install(std::shared_ptr<InAppReviewService> service);
    static void Install(std::shared_ptr<ShareSheetService> service);
    static void Install(std::shared_ptr<GameServicesLayer> service);
    static void Install(std::shared_ptr<TrackingConsentLayer> service);
    static void Install(std::shared_ptr<RunServerService> service);

    // Seeds the desktop services' own random numbers (the ad network's fills), so a game started with
    // a seed replays them; unseeded they come from the system's entropy. Takes effect for services
    // made after the call.
    static void Seed(std::uint64_t seed);

    // Drops every service and the seed; the next use makes the desktop ones again.
    // At quit: the services that were made finish what they started (the leaderboard's last pass).
    static void FinishPendingWork();
    static void Reset();
};

}  // namespace Platform
