/*
 * Hands out numbered review flows and ties the launched flow to the in-game rating sheet, whose
 * closing callback logs the stars and completes the operation the caller was given.
 */
#include "sdk/review/RatingSheetReview.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "sdk/review/RatingSheet.h"

namespace Platform {

std::shared_ptr<ReviewFlowRequest> RatingSheetReview::RequestReviewFlow() {
    auto request = std::make_shared<ReviewFlowRequest>();
    request->reviewInfo.flowId = "desktop-review-" + std::to_string(++lastFlow_);
    // Completion is posted rather than done here, so the caller already holds the request when it
    // completes; the capture keeps the request alive until then.
    Engine::MainThread::Post([request] { request->operation.Complete(); });
    return request;
}

Engine::AsyncOperation RatingSheetReview::LaunchReviewFlow(const ReviewInfo& /*info*/) {
    Engine::AsyncOperation launched;
    RatingSheet::Open([launched](int stars) mutable {
        Engine::Log::Info(stars > 0 ? "review: rated " + std::to_string(stars) + " of 5"
                                    : std::string("review: not now"));
        Engine::MainThread::Post([launched]() mutable { launched.Complete(); });
    });
    return launched;
}

}  // namespace Platform
