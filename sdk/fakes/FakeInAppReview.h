/*
 * Hands out review requests and launches that stay open, and keeps them in call order for the test
 * to inspect and finish by index.
 */
#pragma once

#include <memory>
#include <vector>

#include "sdk/review/InAppReviewService.h"

namespace Platform {

// In-app review for tests: requests and launches wait until the test completes them.
class FakeInAppReview final : public InAppReviewService {
public:
    std::vector<std::shared_ptr<ReviewFlowRequest>> requests;
    std::vector<ReviewInfo> launchedWith;
    std::vector<Engine::AsyncOperation> launches;

    [[nodiscard]] std::shared_ptr<ReviewFlowRequest> RequestReviewFlow() override {
        requests.push_back(std::make_shared<ReviewFlowRequest>());
        // The list and the caller share this object, which is how CompleteRequest reaches the
        // request the caller is waiting on.
        return requests.back();
    }
    [[nodiscard]] Engine::AsyncOperation LaunchReviewFlow(const ReviewInfo& info) override {
        launchedWith.push_back(info);
        launches.emplace_back();
        return launches.back();
    }
    void CompleteRequest(std::size_t index, int errorCode, const std::string& flowId = "flow") {
        // The results are written before Complete, so code that the completion wakes finds them in
        // place. An index without a request throws std::out_of_range.
        requests.at(index)->errorCode = errorCode;
        requests.at(index)->reviewInfo.flowId = flowId;
        requests.at(index)->operation.Complete();
    }
};

}  // namespace Platform
