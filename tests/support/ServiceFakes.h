/*
 * Builds a set of service fakes and registers them with the platform's service registry, so that a
 * test and the game work on the same objects. The game finds them through the registry while the
 * test holds the returned handles. LaunchFixture calls this on each start with fakes, so a restart
 * brings new objects and its handles are replaced with them.
 */
#pragma once

#include <memory>

#include "sdk/PlatformServices.h"
#include "sdk/backend/PushMessagingService.h"
#include "sdk/fakes/FakeAdMediation.h"
#include "sdk/fakes/FakeBackendAnalytics.h"
#include "sdk/fakes/FakeBackendClient.h"
#include "sdk/fakes/FakeEngineAnalytics.h"
#include "sdk/fakes/FakeGameServices.h"
#include "sdk/fakes/FakeInAppReview.h"
#include "sdk/fakes/FakeLocalNotifications.h"
#include "sdk/fakes/FakeRemoteConfig.h"
#include "sdk/fakes/FakeRunServer.h"
#include "sdk/fakes/FakeShareSheet.h"
#include "sdk/fakes/FakeSocialClient.h"
#include "sdk/tracking/TrackingConsentLayer.h"

namespace Testing {

// A fake of every platform service the game calls: a test completes their work (a fetch, a video)
// and reads what the game asked of them through these handles. Push messaging and tracking consent
// are their interfaces' own inert forms.
struct ServiceFakes {
    // The default initialisers make new objects for each default-constructed set, while a copy of
    // a set shares the objects of the one it was copied from. A default-constructed set is not
    // installed anywhere; that takes InstallFakes.
    std::shared_ptr<Platform::FakeAdMediation> ads = std::make_shared<Platform::FakeAdMediation>();
    std::shared_ptr<Platform::FakeBackendClient> backend = std::make_shared<Platform::FakeBackendClient>();
    std::shared_ptr<Platform::FakeRemoteConfig> remoteConfig = std::make_shared<Platform::FakeRemoteConfig>();
    std::shared_ptr<Platform::FakeBackendAnalytics> backendAnalytics =
        std::make_shared<Platform::FakeBackendAnalytics>();
    std::shared_ptr<Platform::FakeEngineAnalytics> engineAnalytics =
        std::make_shared<Platform::FakeEngineAnalytics>();
    std::shared_ptr<Platform::PushMessagingService> push = std::make_shared<Platform::PushMessagingService>();
    std::shared_ptr<Platform::FakeSocialClient> social = std::make_shared<Platform::FakeSocialClient>();
    std::shared_ptr<Platform::FakeLocalNotifications> notifications =
        std::make_shared<Platform::FakeLocalNotifications>();
    std::shared_ptr<Platform::FakeInAppReview> review = std::make_shared<Platform::FakeInAppReview>();
    std::shared_ptr<Platform::FakeShareSheet> share = std::make_shared<Platform::FakeShareSheet>();
    std::shared_ptr<Platform::FakeGameServices> gameServices = std::make_shared<Platform::FakeGameServices>();
    std::shared_ptr<Platform::TrackingConsentLayer> tracking =
        std::make_shared<Platform::TrackingConsentLayer>();
    std::shared_ptr<Platform::FakeRunServer> runServer = std::make_shared<Platform::FakeRunServer>();
};

// Replaces every platform service by a fresh fake and hands back the fakes.
inline ServiceFakes InstallFakes() {
    ServiceFakes fakes;
    // Clears the registry before the first Install, since a Reset any later would drop fakes just
    // installed. Each member needs its own Install line below: without one, a test would hold a
    // fake that the registry never received.
    Platform::PlatformServices::Reset();
    Platform::PlatformServices::Install(fakes.ads);
    Platform::PlatformServices::Install(fakes.backend);
    Platform::PlatformServices::Install(fakes.remoteConfig);
    Platform::PlatformServices::Install(fakes.backendAnalytics);
    Platform::PlatformServices::Install(fakes.engineAnalytics);
    Platform::PlatformServices::Install(fakes.push);
    Platform::PlatformServices::Install(fakes.social);
    Platform::PlatformServices::Install(fakes.notifications);
    Platform::PlatformServices::Install(fakes.review);
    Platform::PlatformServices::Install(fakes.share);
    Platform::PlatformServices::Install(fakes.gameServices);
    Platform::PlatformServices::Install(fakes.tracking);
    Platform::PlatformServices::Install(fakes.runServer);
    // The handles share ownership, so the fakes can still be read after the registry is reset, for
    // as long as the caller keeps them.
    return fakes;
}

}  // namespace Testing
