#pragma once

#include "sdk/backend/BackendClient.h"

namespace Platform {

// The desktop back-end: its dependency check reports a configured outcome on the next frame.
class DesktopBackendClient final : public BackendClient {
public:
    explicit DesktopBackendClient(DependencyStatus outcome) : outcome_(outcome) {}

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) override;

private:
    DependencyStatus outcome_;
};

}  // namespace Platform
