/*
 * Runs the back-end's start-up as a chain of callbacks: Initialize asks for the dependency check,
 * its result leads to reading the remote settings, and their arrival switches on analytics and
 * notifications and raises OnInitialized. The social client is started beside this chain and does
 * not wait for it.
 */
#include "game/services/FirebaseInitializor.h"

#include <string>

#include "engine/core/Log.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RemoteNotificationsController.h"
#include "game/services/RemoteSettingsManager.h"
#include "sdk/PlatformServices.h"
#include "sdk/backend/BackendClient.h"
#include "sdk/social/SocialClient.h"

Engine::Event<> FirebaseInitializor::OnInitialized;
bool FirebaseInitializor::isInitialized = false;

void FirebaseInitializor::Initialize() {
    if (isInitialized) {
        if (OnInitialized.HasSubscribers()) OnInitialized.Invoke();
        return;
    }
    isInitialized = true;
    Platform::PlatformServices::Backend().CheckAndFixDependenciesAsync(
        &FirebaseInitializor::OnDependenciesChecked);
    Platform::SocialClient& social = Platform::PlatformServices::Social();
    if (!social.IsInitialized()) social.Init();
}

void FirebaseInitializor::OnDependenciesChecked(Platform::DependencyStatus status) {
    // A failed check ends the chain here: the settings are not read and back-end analytics stays
    // off.
    if (status != Platform::DependencyStatus::Available) {
        Engine::Log::Error("Could not resolve all Firebase dependencies: " +
                           std::string(Platform::DependencyStatusName(status)));
        return;
    }
    Engine::Log::Info("Firebase: all dependencies resolved");
    RemoteSettingsManager::Init(&FirebaseInitializor::OnRemoteSettingsRead);
}

void FirebaseInitializor::OnRemoteSettingsRead() {
    // Set before the event is raised, so that reports made by its subscribers already reach the
    // back-end.
    AnalyticsManager::IsFirebaseInitialized = true;
    RemoteNotificationsController::Initialize();
    OnInitialized.Invoke();
}

void FirebaseInitializor::Reset() {
    isInitialized = false;
    OnInitialized.Clear();
}
