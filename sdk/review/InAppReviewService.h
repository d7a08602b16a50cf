#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace Platform {

// What a granted review flow hands to its launch.
struct ReviewInfo {
    std::string flowId;
};

// A review-flow request in progress: done once `operation` completes; errorCode 0 means granted.
struct ReviewFlowRequest {
    Engine::AsyncOperation operation;
    int errorCode = 0;
    ReviewInfo reviewInfo;
};

// The platform's in-app review: request a flow, then launch it. Both complete on the main thread.
class InAppReviewService {
public:
    virtual ~InAppReviewService() = default;
    [[nodiscard]] virtual std::shared_ptr<ReviewFlowRequest> RequestReviewFlow() = 0;
    [[nodiscard]] virtual Engine::AsyncOperation LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace Platform
