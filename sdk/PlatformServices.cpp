/*
 * Holds one shared slot per platform service and hands out references to what is in it. An
 * accessor goes through Get, which makes the desktop service when its slot is empty, while Install
 * puts another one there. Settings, data folder and seed are read at the moment a service is made,
 * so Seed, Install and changes to the deployment settings belong before the first use of the
 * services they concern. FinishPendingWork and then Reset end the cycle, after which the slots can
 * fill again.
 */
#include "sdk/PlatformServices.h"

#include <optional>
#include <random>

#include "engine/core/Log.h"
#include "engine/system/Application.h"
#include "sdk/DeploymentSettings.h"
#include "sdk/ads/LocalAdNetwork.h"
#include "sdk/analytics/JsonLinesBackendAnalytics.h"
#include "sdk/analytics/JsonLinesEngineAnalytics.h"
#include "sdk/backend/DesktopBackendClient.h"
#include "sdk/backend/DesktopPushMessaging.h"
#include "sdk/backend/DesktopRemoteConfig.h"
#include "sdk/gameservices/DesktopGameServices.h"
#include "sdk/notifications/LocalNotificationsDesktop.h"
#include "sdk/online/DesktopRunServer.h"
#include "sdk/review/RatingSheetReview.h"
#ifdef __EMSCRIPTEN__
#include "sdk/share/WebShareSheet.h"
#else
#include "sdk/share/DesktopShareSheet.h"
#endif
#include "sdk/social/DesktopSocialClient.h"
#include "sdk/tracking/InertTrackingConsent.h"

namespace Platform {

namespace {

// The slots start empty and own their service through the interface type. Reset replaces the whole
// struct, so a field added here is cleared along with the rest.
struct Installed {
    std::shared_ptr<AdMediationService> ads;
    std::shared_ptr<BackendClient> backend;
    std::shared_ptr<RemoteConfigService> remoteConfig;
    std::shared_ptr<BackendAnalyticsService> backendAnalytics;
    std::shared_ptr<PushMessagingService> pushMessaging;
    std::shared_ptr<EngineAnalyticsService> engineAnalytics;
    std::shared_ptr<SocialClient> social;
    std::shared_ptr<LocalNotificationService> localNotifications;
    std::shared_ptr<InAppReviewService> inAppReview;
    std::shared_ptr<ShareSheetService> shareSheet;
    std::shared_ptr<GameServicesLayer> gameServices;
    std::shared_ptr<TrackingConsentLayer> trackingConsent;
    std::shared_ptr<RunServerService> runServer;
    // Optional, so that a seed of 0 counts as a seed and differs from none at all.
    std::optional<std::uint64_t> seed;
};

// A static inside the function is built on the first call, so the slots exist however early a
// service is asked for.
Installed& Services() {
    static Installed installed;
    return installed;
}

// Several services receive this same folder, so the file names they use in it must not clash.
const std::filesystem::path& DataFolder() {
    return Engine::Application::persistentDataPath();
}

// Runs make only when the slot is empty. The slot is filled after make returns, so a make that
// asks for its own service would recurse without end; asking for another service is fine. The
// reference lasts only while something owns the service, so callers should ask again after an
// Install or Reset rather than keep it.
template <typename Interface, typename Make>
Interface& Get(std::shared_ptr<Interface>& slot, Make make) {
    if (!slot) slot = make();
    return *slot;
}

// One splitmix64 step: the ad network's stream is not the game's own stream under the same seed.
std::uint32_t AdSeed() {
    const std::optional<std::uint64_t>& seed = Services().seed;
    // Without a seed each call draws a fresh value, so the ad network's numbers differ between
    // runs.
    if (!seed) return std::random_device{}();
    // Unsigned arithmetic wraps at 64 bits, which the mixing relies on. The upper half of the
    // result is returned: seed 0 mixes to 0xe220a8397b1dcdaf and gives 0xe220a839.
    std::uint64_t z = *seed + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

// Turns the configured text into a status. Text that does not parse is logged and counts as
// Available, so a typing error in the settings does not stop the back-end from being made.
DependencyStatus ConfiguredDependencyStatus() {
    const std::string& name = DeploymentSettings::Current().dependencyStatus;
    if (const auto status = ParseDependencyStatus(name)) return *status;
    Engine::Log::Error("deployment: \"dependencyStatus\" \"" + name +
                       "\" is not a dependency status; using Available");
    return DependencyStatus::Available;
}

}  // namespace

AdMediationService& PlatformServices::Ads() {
    return Get(Services().ads, [] {
        // Both arguments are taken here once: a later Seed leaves an ad network that already
        // exists unchanged.
        return std::make_shared<LocalAdNetwork>(DeploymentSettings::Current().localAds, AdSeed());
    });
}

BackendClient& PlatformServices::Backend() {
    return Get(Services().backend,
               [] { return std::make_shared<DesktopBackendClient>(ConfiguredDependencyStatus()); });
}

RemoteConfigService& PlatformServices::RemoteConfig() {
    return Get(Services().remoteConfig, [] {
        // The source goes in as written in the settings. The cache gets a full file path, where
        // other services are given just the folder.
        return std::make_shared<DesktopRemoteConfig>(DeploymentSettings::Current().remoteConfigSource,
                                                     DataFolder() / "remote-config-cache.json");
    });
}

BackendAnalyticsService& PlatformServices::BackendAnalytics() {
    return Get(Services().backendAnalytics,
               [] { return std::make_shared<JsonLinesBackendAnalytics>(DataFolder()); });
}

PushMessagingService& PlatformServices::PushMessaging() {
    return Get(Services().pushMessaging, [] {
        auto push = std::make_shared<DesktopPushMessaging>(DataFolder());
        // Start runs once, on first use and before the slot is filled, so it must not ask for
        // PushMessaging itself. A service put in by Install is not started here.
        push->Start();
        return push;
    });
}

EngineAnalyticsService& PlatformServices::EngineAnalytics() {
    return Get(Services().engineAnalytics,
               [] { return std::make_shared<JsonLinesEngineAnalytics>(DataFolder()); });
}

SocialClient& PlatformServices::Social() {
    return Get(Services().social, [] { return std::make_shared<DesktopSocialClient>(); });
}

LocalNotificationService& PlatformServices::LocalNotifications() {
    return Get(Services().localNotifications,
               [] { return std::make_shared<LocalNotificationsDesktop>(DataFolder()); });
}

InAppReviewService& PlatformServices::InAppReview() {
    return Get(Services().inAppReview, [] { return std::make_shared<RatingSheetReview>(); });
}

ShareSheetService& PlatformServices::ShareSheet() {
#ifdef __EMSCRIPTEN__
    // The browser's storage is no place the player can reach: the picture goes to the share sheet or
    // the downloads.
    return Get(Services().shareSheet, [] { return std::make_shared<WebShareSheet>(); });
#else
    return Get(Services().shareSheet, [] { return std::make_shared<DesktopShareSheet>(DataFolder()); });
#endif
}

GameServicesLayer& PlatformServices::GameServices() {
    return Get(Services().gameServices, [] { return std::make_shared<DesktopGameServices>(DataFolder()); });
}

TrackingConsentLayer& PlatformServices::TrackingConsent() {
    return Get(Services().trackingConsent, [] { return std::make_shared<InertTrackingConsent>(); });
}

RunServerService& PlatformServices::RunServer() {
    return Get(Services().runServer, [] {
        return std::make_shared<DesktopRunServer>(DeploymentSettings::Current().runServer, DataFolder());
    });
}

// The overloads are told apart by interface type, so a pointer to a concrete service converts to
// the one it implements. The slot lets go of its earlier service, which is destroyed if nobody
// else owns it. Installing null empties the slot, and the next use makes the desktop service
// again.
void PlatformServices::Install(std::shared_ptr<AdMediationService> service) {
    Services().ads = std::move(service);
}
void PlatformServices::Install(std::shared_ptr<BackendClient> service) {
    Services().backend = std::move(service);
}
void PlatformServices::Install(std::shared_ptr<RemoteConfigService> service) {
    Services().remoteConfig = std::move(service);
}
void PlatformServices::Install(std::shared_ptr<BackendAnalyticsService> service) {
    Services().backendAnalytics = std::move(service);
}
void PlatformServices::Install(std::shared_ptr<PushMessagingService> service) {
    Services().pushMessaging = std::move(service);
}
void PlatformServices::Install(std::shared_ptr<EngineAnalyticsService> service) {
    Services().engineAnalytics = std::move(service);
}
void PlatformServices::Install(std::shared_ptr<SocialClient> service) {
    Services().social = std::move(service);
}
void PlatformServices::Install(std::shared_ptr<LocalNotificationService> service) {
    Services().localNotifications = std::move(service);
}
void PlatformServices::Install(std::shared_ptr<InAppReviewService> service) {
    Services().inAppReview = std::move(service);
}
void PlatformServices::Install(std::shared_ptr<ShareSheetService> service) {
    Services().shareSheet = std::move(service);
}
void PlatformServices::Install(std::shared_ptr<GameServicesLayer> service) {
    Services().gameServices = std::move(service);
}
void PlatformServices::Install(std::shared_ptr<TrackingConsentLayer> service) {
    Services().trackingConsent = std::move(service);
}

void PlatformServices::Install(std::shared_ptr<RunServerService> service) {
    Services().runServer = std::move(service);
}

void PlatformServices::Seed(std::uint64_t seed) {
    // Only stored here; AdSeed reads it when the ad network is made.
    Services().seed = seed;
}

void PlatformServices::FinishPendingWork() {
    // Looks at the slots directly instead of calling the accessors, which would make a service at
    // quit just to finish work it never had.
    if (Services().gameServices) Services().gameServices->FinishPendingWork();
    if (Services().runServer) Services().runServer->FinishPendingWork();
}

void PlatformServices::Reset() {
    // Does not finish pending work itself, so call FinishPendingWork first where that work
    // matters. References handed out earlier may dangle afterwards.
    Services() = {};
}

}  // namespace Platform
