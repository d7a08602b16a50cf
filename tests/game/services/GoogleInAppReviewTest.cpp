/*
 * Follows review requests from creation to self-removal, with the fake service completing the
 * stages by hand. Initialize creates an object that asks for a review flow, launches the flow if
 * it is granted, and goes away when the launched flow ends or the request fails. A frame is
 * stepped after each completion, before the result is checked.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/services/GoogleInAppReview.h"
#include "tests/support/LaunchFixture.h"
#include "tests/support/SceneHarness.h"

namespace {

class GoogleInAppReviewTest : public ::testing::Test {
protected:
    // Counts the components still present in the scenes, which is how the tests see whether a
    // request has cleaned up after itself.
    [[nodiscard]] std::size_t LiveRequests() {
        return harness.runtime().Scenes().FindObjectsOfType<GoogleInAppReview>().size();
    }

    Testing::LaunchFixture launch{Engine::RuntimePlatform::Android};
    Testing::SceneHarness harness;
};

TEST_F(GoogleInAppReviewTest, AGrantedFlowIsLaunchedAndTheRequestRemovesItselfWhenItEnds) {
    GoogleInAppReview::Initialize();
    Engine::GameObject* object = Engine::GameObject::Find("GoogleInAppReview");
    ASSERT_NE(object, nullptr);
    // The persistent scene is expected, so the request does not belong to whichever scene happened
    // to be active.
    EXPECT_EQ(object->scene(), &harness.runtime().Scenes().PersistentScene());
    harness.Step();
    ASSERT_EQ(launch.fakes.review->requests.size(), 1u);

    launch.fakes.review->CompleteRequest(0, 0, "flow-7");
    harness.Step();
    ASSERT_EQ(launch.fakes.review->launchedWith.size(), 1u);
    EXPECT_EQ(launch.fakes.review->launchedWith[0].flowId, "flow-7");
    EXPECT_EQ(LiveRequests(), 1u) << "it waits for the launched flow";

    launch.fakes.review->launches[0].Complete();
    harness.Step();
    EXPECT_EQ(LiveRequests(), 0u);
}

TEST_F(GoogleInAppReviewTest, AFailedFlowRequestLeavesNoObjectBehindAndLaunchesNothing) {
    GoogleInAppReview::Initialize();
    harness.Step();
    // A non-zero code stands for failure here, and no flow may be launched from it.
    launch.fakes.review->CompleteRequest(0, -1);
    harness.Step(2);
    EXPECT_TRUE(launch.fakes.review->launchedWith.empty());
    EXPECT_EQ(LiveRequests(), 0u);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Warning) + harness.log().Count(Engine::LogLevel::Error),
              0);
}

TEST_F(GoogleInAppReviewTest, OverlappingRequestsRunIndependently) {
    GoogleInAppReview::Initialize();
    GoogleInAppReview::Initialize();
    harness.Step();
    ASSERT_EQ(launch.fakes.review->requests.size(), 2u);
    // Fails the second request while the first is still pending, so one object must remain.
    launch.fakes.review->CompleteRequest(1, -100);
    harness.Step();
    EXPECT_EQ(LiveRequests(), 1u);
    launch.fakes.review->CompleteRequest(0, 0);
    harness.Step();
    // Index 0 is right although two requests were made: the failed one never launched, so the list
    // holds a single entry.
    launch.fakes.review->launches.at(0).Complete();
    harness.Step();
    EXPECT_EQ(LiveRequests(), 0u);
}

}  // namespace
