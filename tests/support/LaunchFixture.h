#pragma once

#include <filesystem>
#include <string_view>
#include <utility>

#include "engine/audio/AudioMixer.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/system/Application.h"
#include "engine/system/Prefs.h"
#include "game/flow/RunStatistics.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FirebaseInitializor.h"
#include "game/services/MaxAdsManager.h"
#include "game/services/RemoteNotificationsController.h"
#include "game/services/RemoteSettingsManager.h"
#include "sdk/DeploymentSettings.h"
#include "sdk/PlatformServices.h"
#include "sdk/backend/DependencyStatus.h"
#include "sdk/localization/Localization.h"
#include "tests/support/ServiceFakes.h"
#include "tests/support/TempFolder.h"

namespace Testing {

// What a start of the game finds, for one test: a data folder and preference store of its own that
// outlive the scenes and launches built on them (so a restart reads back what was saved), the
// platform, and no static state left from an earlier test. With fake services (the default) every
// platform service is a fake reachable through `fakes` and the deployment settings are known ones;
// with the desktop services the game makes its own, from the shipped deployment file.
class LaunchFixture {
public:
    enum class Services { Fakes, Desktop };

    static constexpr const char* adUnit = "0123456789abcdef";
    static constexpr const char* leaderboard = "spiralrun_distance";
    static constexpr const char* socialPage = "https://social.example/studio";
    static constexpr const char* shareLink = "https://links.example/spiralrun";

    explicit LaunchFixture(Engine::RuntimePlatform platform = Engine::RuntimePlatform::Linux,
                           Services services = Services::Fakes)
        : platform_(platform), services_(services) {
        Engine::Random::InitState(11);
        Start();
    }
    ~LaunchFixture() {
        ResetStatics();
        Engine::Prefs::Close();
        Engine::Application::persistentDataPath({});
    }
    LaunchFixture(const LaunchFixture&) = delete;
    LaunchFixture& operator=(const LaunchFixture&) = delete;

    // The next start of the game: fresh services and statics, the store as it is on disk.
    void Restart() {
        Engine::Prefs::Close();
        Start();
    }

    // The back-end's dependency check and remote fetch succeed with `remote` on top of the defaults,
    // and the ad network is initialised.
    void StartBackEnd(Platform::RemoteValues remote = {}) {
        fakes.backend->CompleteCheck(Platform::DependencyStatus::Available);
        fakes.remoteConfig->CompleteFetch(Platform::FetchStatus::Success, std::move(remote));
        fakes.ads->FinishInitialization();
    }

    [[nodiscard]] const std::filesystem::path& folder() const { return folder_.path(); }
    // The preference store's file, named as the game names it.
    [[nodiscard]] std::filesystem::path storePath() const { return folder_ / "prefs.sqlite3"; }

    // The fakes in use; handles to no installed service with the desktop services.
    ServiceFakes fakes;

private:
    void Start() {
        ResetStatics();
        Engine::Application::persistentDataPath(folder_.path());
        Engine::Application::platform(platform_);
        Engine::Prefs::Open(storePath());
        if (services_ == Services::Fakes) {
            UseKnownSettings();
            fakes = InstallFakes();
        }
    }
    static void UseKnownSettings() {
        Platform::DeploymentSettings settings;
        settings.sdkKey = "test-sdk-key";
        settings.rewardedAdUnit = adUnit;
        settings.leaderboardId = leaderboard;
        settings.appStorePage = "https://apps.example/studio";
        settings.googlePlayPage = "https://play.example/studio";
        settings.facebookPageURL = socialPage;
        settings.shareURL = shareLink;
        // The shipped scene's developer cheats are known by the shipped digests.
        const Platform::DeploymentSettings& shipped = Platform::DeploymentSettings::Current();
        settings.cheatSalt = shipped.cheatSalt;
        settings.cheatPasswordDigests = shipped.cheatPasswordDigests;
        Platform::DeploymentSettings::Use(settings);
    }
    // What a process keeps in statics from a launch; a fresh process starts without any of it.
    static void ResetStatics() {
        FirebaseInitializor::Reset();
        RemoteSettingsManager::Reset();
        AnalyticsManager::IsFirebaseInitialized = false;
        RemoteNotificationsController::Reset();
        MaxAdsManager::Reset();
        Halvex::Spiralrun::RunStatistics::Instance().Reset();
        Platform::PlatformServices::Reset();
        Platform::DeploymentSettings::Forget();
        Platform::Localization::Unload();
        Engine::AudioMixer::Reset();
        Engine::MainThread::Clear();
        Engine::Time::timeScale(1);
        Engine::Application::platform(Engine::RuntimePlatform::Linux);
    }

    Engine::RuntimePlatform platform_;
    Services services_;
    TempFolder folder_{"launch"};
};

}  // namespace Testing
