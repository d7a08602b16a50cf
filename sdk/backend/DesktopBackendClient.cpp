/*
 * Posts the answer with its own copy of the outcome, so the client may be gone before it runs.
 */
#include "sdk/backend/DesktopBackendClient.h"

#include "engine/core/MainThread.h"

namespace Platform {

void DesktopBackendClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
    Engine::MainThread::Post([onDone = std::move(onDone), outcome = outcome_] { onDone(outcome); });
}

}  // namespace Platform
