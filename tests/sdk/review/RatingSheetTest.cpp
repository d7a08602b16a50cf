#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "sdk/review/RatingSheet.h"
#include "tests/support/SceneHarness.h"

namespace Platform {
namespace {

// The back key dismisses a shown sheet as "Not now", once; with none shown it is not taken.
TEST(RatingSheetTest, DismissingAnswersNotNowOnceAndOnlyForASheetShown) {
    Engine::Screen::SetSize(1280, 720);
    Testing::SceneHarness harness;
    harness.Step();
    EXPECT_FALSE(RatingSheet::DismissShown());

    std::vector<int> answers;
    RatingSheet::Open([&answers](int stars) { answers.push_back(stars); });
    harness.Step();
    EXPECT_TRUE(RatingSheet::DismissShown());
    EXPECT_FALSE(RatingSheet::DismissShown()) << "the same frame: the sheet is already answered";
    harness.Step();
    EXPECT_EQ(Engine::GameObject::Find("RatingSheet"), nullptr);
    EXPECT_EQ(answers, std::vector<int>{0});
}

}  // namespace
}  // namespace Platform
