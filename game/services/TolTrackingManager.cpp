/*
 * Passes changes of the tracking consent to analytics and then to a static callback. The first
 * instance to start becomes the shared one, survives scene changes and alone listens to the
 * consent layer; a duplicate destroys its own game object.
 */
#include "game/services/TolTrackingManager.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "game/services/AnalyticsManager.h"
#include "sdk/PlatformServices.h"
#include "sdk/tracking/TrackingConsentLayer.h"

Engine::Ref<TolTrackingManager> TolTrackingManager::sharedInstance;
std::function<void()> TolTrackingManager::CompletionCallback;

ENGINE_DEFINE_COMPONENT(TolTrackingManager)

void TolTrackingManager::Describe(Engine::TypeBuilder<TolTrackingManager>& type) {
    type.Name("TolTrackingManager")
        .Method("OnAuthorisationChanged", &TolTrackingManager::OnAuthorisationChanged);
}

void TolTrackingManager::RequestIDFA(const std::function<void()>& Callback) {
    // The callback is run directly and not stored in CompletionCallback, so a later consent change
    // does not run it again.
    if (Callback) Callback();
}

void TolTrackingManager::OnStart() {
    if (!sharedInstance) {
        sharedInstance = this;
        isShared_ = true;
        Engine::SceneManager::DontDestroyOnLoad(*gameObject());
        Platform::PlatformServices::TrackingConsent().OnAuthorisationChanged.Add(
            this, &TolTrackingManager::OnAuthorisationChanged);
    } else if (sharedInstance.Get() != this) {
        Engine::Object::Destroy(gameObject());
    }
}

void TolTrackingManager::OnDestroy() {
    // A duplicate removed in OnStart also ends up here; returning early keeps it from clearing the
    // shared instance's reference and callback.
    if (!isShared_) return;
    Platform::PlatformServices::TrackingConsent().OnAuthorisationChanged.RemoveAll(this);
    sharedInstance.Reset();
    CompletionCallback = nullptr;
}

void TolTrackingManager::OnAuthorisationChanged(const std::string& status) {
    AnalyticsManager::LogIDFAStatusEvent(status);
    // The callback is kept after the call, so it runs again at the next change.
    if (CompletionCallback) CompletionCallback();
}
