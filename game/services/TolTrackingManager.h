#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

// Receives the answer to the advertising-tracking consent question and reports it to analytics.
class TolTrackingManager : public Engine::Component {
    ENGINE_COMPONENT(TolTrackingManager)
public:
    static void Describe(Engine::TypeBuilder<TolTrackingManager>& type);

    static Engine::Ref<TolTrackingManager> sharedInstance;
    static std::function<void()> CompletionCallback;

    // No consent question exists on this platform: the callback runs at once.
    static void RequestIDFA(const std::function<void()>& Callback);
    [[nodiscard]] static bool CanRequestIDFA() { return false; }
    [[nodiscard]] static float GetiOSVersion() { return -1; }

    void OnAuthorisationChanged(const std::string& status);

    void OnStart() override;
    void OnDestroy() override;

private:
    // This is the shared instance (a destroyed component no longer answers to its Ref).
    bool isShared_ = false;
};
