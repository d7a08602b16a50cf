#pragma once

#include <functional>

#include "sdk/backend/BackendClient.h"

namespace Platform {

// A back-end client for tests: the dependency check waits until the test completes it.
class FakeBackendClient final : public BackendClient {
public:
    int checks = 0;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) override {
        ++checks;
        pending_ = std::move(onDone);
    }
    [[nodiscard]] bool HasPendingCheck() const { return static_cast<bool>(pending_); }
    void CompleteCheck(DependencyStatus status) {
        auto onDone = std::move(pending_);
        pending_ = nullptr;
        if (onDone) onDone(status);
    }

private:
    std::function<void(DependencyStatus)> pending_;
};

}  // namespace Platform
