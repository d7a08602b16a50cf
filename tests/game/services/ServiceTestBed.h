/*
 * Gives service tests a controlled launch by replacing process-wide state on construction and
 * putting it back on destruction. The constructor sets paths and platform, opens preferences,
 * applies deployment settings, installs the services and finally clears the managers' statics.
 * Tests then script and inspect the same service objects through the public members. Since all
 * this state is global, two of these must not be alive at once: the first to be destroyed would
 * pull the services away from the other.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/MainThread.h"
#include "engine/system/Application.h"
#include "engine/system/Prefs.h"
#include "sdk/DeploymentSettings.h"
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
#include "sdk/fakes/FakeShareSheet.h"
#include "sdk/fakes/FakeSocialClient.h"
#include "sdk/tracking/TrackingConsentLayer.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FirebaseInitializor.h"
#include "game/services/MaxAdsManager.h"
#include "game/services/RemoteNotificationsController.h"
#include "game/services/RemoteSettingsManager.h"
#include "tests/support/TempFolder.h"

namespace Testing {

// A fresh launch for service tests: fakes for every platform service, known deployment settings,
// an empty preference store in a data folder of its own, the platform Android, and no static state
// left from an earlier test.
class ServiceTestBed {
public:
    // Known values that tests can compare with, so an expected string is not repeated by hand.
    static constexpr const char* adUnit = "0123456789abcdef";
    static constexpr const char* leaderboard = "spiralrun_distance";
    static constexpr const char* socialPage = "https://social.example/studio";
    static constexpr const char* shareLink = "https://links.example/spiralrun";

    ServiceTestBed() {
        // The members, including folder_, are built before this body runs, so the path is already
        // valid although folder_ is declared last.
        Engine::Application::persistentDataPath(folder_.path());
        Engine::Application::platform(Engine::RuntimePlatform::Android);
        // The store lies in this object's own folder, so a test never reads preferences saved by
        // another.
        Engine::Prefs::Open(folder_ / "prefs.db");
        Engine::MainThread::Clear();

        Platform::DeploymentSettings settings;
        settings.sdkKey = "test-sdk-key";
        settings.rewardedAdUnit = adUnit;
        settings.leaderboardId = leaderboard;
        settings.facebookPageURL = socialPage;
        settings.shareURL = shareLink;
        Platform::DeploymentSettings::Use(settings);

        // Starts from an empty registry, so no service installed by an earlier test can remain
        // behind the ones added below.
        Platform::PlatformServices::Reset();
        Platform::PlatformServices::Install(ads);
        Platform::PlatformServices::Install(backend);
        Platform::PlatformServices::Install(remoteConfig);
        Platform::PlatformServices::Install(backendAnalytics);
        Platform::PlatformServices::Install(engineAnalytics);
        Platform::PlatformServices::Install(push);
        Platform::PlatformServices::Install(social);
        Platform::PlatformServices::Install(notifications);
        Platform::PlatformServices::Install(review);
        Platform::PlatformServices::Install(share);
        Platform::PlatformServices::Install(gameServices);
        Platform::PlatformServices::Install(tracking);
        ResetStatics();
    }
    ~ServiceTestBed() {
        // Runs first, while the services, settings and preferences are still in place, and so
        // undoes the set-up roughly from its end.
        ResetStatics();
        Platform::PlatformServices::Reset();
        Platform::DeploymentSettings::Forget();
        // Must happen in this body: folder_ is destroyed after it, and the database should be
        // closed before its folder goes.
        Engine::Prefs::Close();
        Engine::MainThread::Clear();
        // Platform and data path are process-wide as well, so they go back to neutral values for
        // tests that do not use this class.
        Engine::Application::platform(Engine::RuntimePlatform::Linux);
        Engine::Application::persistentDataPath({});
    }
    // A copy would run the destructor a second time and tear down global state that the other
    // object still relies on.
    ServiceTestBed(const ServiceTestBed&) = delete;
    ServiceTestBed& operator=(const ServiceTestBed&) = delete;

    [[nodiscard]] const std::filesystem::path& folder() const { return folder_.path(); }

    // Each service is shared with the registry, so what a test sets here is what the game code
    // meets, and calls made by the game can be read back here. The initialisers run before the
    // constructor body, which needs the objects for Install.
    std::shared_ptr<Platform::FakeAdMediation> ads = std::make_shared<Platform::FakeAdMediation>();
    std::shared_ptr<Platform::FakeBackendClient> backend = std::make_shared<Platform::FakeBackendClient>();
    std::shared_ptr<Platform::FakeRemoteConfig> remoteConfig = std::make_shared<Platform::FakeRemoteConfig>();
    std::shared_ptr<Platform::FakeBackendAnalytics> backendAnalytics = std::make_shared<Platform::FakeBackendAnalytics>();
    std::shared_ptr<Platform::FakeEngineAnalytics> engineAnalytics = std::make_shared<Platform::FakeEngineAnalytics>();
    // Not one of the fake classes: tests raise this service's own events to act out a token or a
    // message.
    std::shared_ptr<Platform::PushMessagingService> push = std::make_shared<Platform::PushMessagingService>();
    std::shared_ptr<Platform::FakeSocialClient> social = std::make_shared<Platform::FakeSocialClient>();
    std::shared_ptr<Platform::FakeLocalNotifications> notifications = std::make_shared<Platform::FakeLocalNotifications>();
    std::shared_ptr<Platform::FakeInAppReview> review = std::make_shared<Platform::FakeInAppReview>();
    std::shared_ptr<Platform::FakeShareSheet> share = std::make_shared<Platform::FakeShareSheet>();
    std::shared_ptr<Platform::FakeGameServices> gameServices = std::make_shared<Platform::FakeGameServices>();
    std::shared_ptr<Platform::TrackingConsentLayer> tracking = std::make_shared<Platform::TrackingConsentLayer>();

private:
    // Statics survive from one test to the next within a process, so each manager used by these
    // tests has to be returned to its unstarted state. A service that gains static state needs a
    // line here, or results will depend on the order of the tests.
    static void ResetStatics() {
        FirebaseInitializor::Reset();
        RemoteSettingsManager::Reset();
        AnalyticsManager::IsFirebaseInitialized = false;
        RemoteNotificationsController::Reset();
        MaxAdsManager::Reset();
    }

    // As the last member it is destroyed before the services, but still after the destructor body
    // has closed the preferences.
    TempFolder folder_{"services"};
};

}  // namespace Testing
