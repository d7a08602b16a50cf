#pragma once

#include <functional>

#include "sdk/backend/DependencyStatus.h"

namespace Platform {

// The hosted back-end's client: checks (and where it can, fixes) what it depends on.
class BackendClient {
public:
    virtual ~BackendClient() = default;
    // Asynchronous; `onDone` runs on the main thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) = 0;
};

}  // namespace Platform
