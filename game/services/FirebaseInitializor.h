#pragma once

#include "engine/core/Event.h"
#include "sdk/backend/DependencyStatus.h"

// Starts the hosted back-end once per launch: dependency check, remote settings, analytics, push
// registration, then OnInitialized, on which the rest of the start-up hangs.
class FirebaseInitializor {
public:
    FirebaseInitializor() = delete;

    // Raised on the main thread when the back-end and the remote settings are ready.
    static Engine::Event<> OnInitialized;
    static bool isInitialized;

    // Safe to call again: later calls raise OnInitialized at once and start nothing.
    static void Initialize();
    // Forgets the launch's state and subscribers (a new runtime, tests).
    static void Reset();

private:
    static void OnDependenciesChecked(Platform::DependencyStatus status);
    static void OnRemoteSettingsRead();
};
