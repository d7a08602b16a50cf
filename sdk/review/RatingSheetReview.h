#pragma once

#include <memory>

#include "sdk/review/InAppReviewService.h"

namespace Platform {

// In-app review on the desktop: every request is granted on the next frame, and the launched flow
// is the in-game rating sheet; the flow completes when the player closes it.
class RatingSheetReview final : public InAppReviewService {
public:
    [[nodiscard]] std::shared_ptr<ReviewFlowRequest> RequestReviewFlow() override;
    [[nodiscard]] Engine::AsyncOperation LaunchReviewFlow(const ReviewInfo& info) override;

private:
    int lastFlow_ = 0;
};

}  // namespace Platform
