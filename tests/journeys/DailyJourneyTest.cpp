#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "game/replay/DailyCourse.h"
#include "game/replay/ReplayStore.h"
#include "tests/app/RunCommand.h"
#include "tests/journeys/Journey.h"

namespace {

using Engine::Key;
using Journeys::Journey;

constexpr const char* daily = "DifficultyPanel/DailyButton";
constexpr const char* course = "Canvas/HUD/CoursePanel/Course";
constexpr const char* gap = "Canvas/HUD/GhostPanel/Gap";

// Whether two interface elements' rectangles share any point on the screen.
bool Overlap(const char* first, const char* second) {
    // Both paths must name interface elements that exist: the found object is dereferenced at
    // once, and the cast to a reference throws for a plain Transform.
    const auto a =
        dynamic_cast<const Engine::RectTransform&>(*Journey::Find(first)->transform()).GetWorldCorners();
    const auto b =
        dynamic_cast<const Engine::RectTransform&>(*Journey::Find(second)->transform()).GetWorldCorners();
    // Corner 0 holds the smallest x and y and corner 2 the largest. The comparisons are strict, so
    // rectangles that only meet at an edge do not count: spans 0 to 10 and 10 to 20 fail at 10 <
    // 10.
    return a[0].x < b[2].x && b[0].x < a[2].x && a[0].y < b[2].y && b[0].y < a[2].y;
}

// How many pixel rows of the element's rectangle hold near-white pixels: the height its letters are
// drawn at.
int LitRowsIn(const Engine::Texture2D& frame, const char* path) {
    const auto corners =
        dynamic_cast<const Engine::RectTransform&>(*Journey::Find(path)->transform()).GetWorldCorners();
    int top = -1, bottom = -1;
    for (int y = std::max(0, static_cast<int>(corners[0].y));
         y < std::min(frame.height(), static_cast<int>(corners[2].y)); ++y) {
        for (int x = std::max(0, static_cast<int>(corners[0].x));
             x < std::min(frame.width(), static_cast<int>(corners[2].x)); ++x) {
            const Engine::Color c = frame.GetPixel(x, y);
            if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) {
                if (bottom < 0) bottom = y;
                top = y;
                break;
            }
        }
    }
    return bottom < 0 ? 0 : top - bottom + 1;
}

// A failed ASSERT returns from this helper only, so the calling test carries on with its next
// statement.
void StartDailyRun(Journey& journey) {
    ASSERT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    journey.Click("MainMenu/Panel/PlayButton");
    // Waits for Reachable and not just Shows, because Click fails the test while something still
    // covers the button.
    ASSERT_TRUE(journey.Until([&] { return journey.Reachable(daily); }, 2)) << "no DAILY choice";
    journey.Click(daily);
    ASSERT_TRUE(journey.Until([&] { return journey.Shows("Canvas/HUD"); }, 3)) << "the run never started";
}

void EndTheRunAtTheMenu(Journey& journey) {
    // Nobody steers here, so the run ends when the craft hits something; the limit is long because
    // that depends on the day's course.
    ASSERT_TRUE(journey.UntilScreen("RestartMenu", 90)) << "the craft never crashed";
    journey.Click("RestartMenu/Panel/MenuButton");
    ASSERT_TRUE(journey.UntilScreen("MainMenu", 3));
}

std::filesystem::path TodaysReplay(const Journey& journey) {
    return journey.DataFolder() / "replays" /
           ("daily-" + Halvex::Spiralrun::DailyCourse::Today() + ".replay");
}

// Pixels of the ghost's colour (a translucent green over the dark tube) in a small square around
// `centre`, in screen pixels from the bottom-left corner.
int GhostPixelsNear(const Engine::Texture2D& frame, const Engine::Vector3& centre, int reach) {
    int found = 0;
    for (int y = static_cast<int>(centre.y) - reach; y <= static_cast<int>(centre.y) + reach; ++y) {
        for (int x = static_cast<int>(centre.x) - reach; x <= static_cast<int>(centre.x) + reach; ++x) {
            // Near the frame's edge part of the square falls outside; those points are skipped and
            // the count is simply lower.
            if (x < 0 || y < 0 || x >= frame.width() || y >= frame.height()) continue;
            const Engine::Color c = frame.GetPixel(x, y);
            // Green has to lead both other channels, so greys and white never count however
            // bright: (0.2, 0.4, 0.3) counts, (1, 1, 1) does not.
            found += c.g > c.r + 0.15f && c.g > c.b + 0.08f ? 1 : 0;
        }
    }
    return found;
}

TEST(DailyJourney, DailyRidesTodaysCourseAndKeepsItsRun) {
    Journey journey;
    StartDailyRun(journey);
    EXPECT_EQ(journey.Caption(course), "DAILY RUN " + Halvex::Spiralrun::DailyCourse::Today());
    EXPECT_FALSE(journey.Shows(gap)) << "no ghost on the first run of the day";
    journey.Wait(1.0);
    EXPECT_GT(journey.DistanceShown().value_or(0), 20) << "the daily run rides";
    EndTheRunAtTheMenu(journey);
    EXPECT_TRUE(std::filesystem::exists(TodaysReplay(journey))) << "the day's best run is kept";
}

// A run the player paused and resumed replays, in another launch, to the state it recorded: the pause
// and its countdown, which begin and end inside a frame, leave the run's steps as they were.
TEST(DailyJourney, APausedRunReplaysToItsRecordedState) {
    Journey journey;
    StartDailyRun(journey);
    journey.Wait(1.0);
    journey.Press(Key::Escape);
    ASSERT_TRUE(journey.UntilScreen("PauseMenu", 1)) << "Escape pauses";
    journey.Wait(0.7);
    journey.Click("PauseMenu/Panel/ResumeButton");
    journey.Wait(4.0);
    EndTheRunAtTheMenu(journey);
    const Testing::CommandOutcome replayed =
        Testing::RunCommand("env SDL_AUDIODRIVER=dummy " SPIRALRUN_EXECUTABLE " --headless --replay " +
                            TodaysReplay(journey).string());
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
}

// The second daily run meets the first as a ghost: it rides where the kept replay puts it (here the
// first run never steered; this one rolls away from it) and the HUD says how far ahead this run is.
TEST(DailyJourney, TheSecondDailyRunShowsTheGhostOfTheFirst) {
    Journey journey;
    StartDailyRun(journey);
    EndTheRunAtTheMenu(journey);
    std::string problem;
    const std::optional<Halvex::Spiralrun::Replay> best =
        Halvex::Spiralrun::ReplayStore::Read(TodaysReplay(journey), problem);
    ASSERT_TRUE(best) << problem;

    StartDailyRun(journey);
    const float level = journey.ViewRoll();
    journey.Hold(Key::RightArrow, 0.5);
    journey.Wait(0.2);
    ASSERT_GT(std::abs(journey.ViewRoll() - level), 10) << "this run rolled away from where the first rode";
    ASSERT_TRUE(journey.Shows(gap)) << "the HUD shows the gap to the best run";
    for (const char* arrow : {"Canvas/HUD/LeftArrow", "Canvas/HUD/RightArrow"}) {
        EXPECT_FALSE(Overlap(gap, arrow)) << "the steering hint " << arrow << " covers the gap line";
    }
    EXPECT_EQ(journey.Caption(gap), "LEVEL WITH YOUR BEST") << "the same course at the same speed";
    // Riding with the ghost the line holds still, and it stays readable on a 720p screen (twice this
    // journey's 360 rows): capitals at least 8 rows tall here.
    for (int frame = 0; frame < 20; ++frame) {
        journey.Frame();
        ASSERT_EQ(journey.Caption(gap), "LEVEL WITH YOUR BEST")
            << "frame " << frame << " at " << journey.DistanceShown().value_or(0) << " m of the best run's "
            << best->distance;
    }
    const std::shared_ptr<Engine::Texture2D> line = journey.Screenshot("daily-gap");
    ASSERT_TRUE(line);
    EXPECT_GE(LitRowsIn(*line, gap), 8) << "the gap line's letters are tall enough to read at 720p";
    const float distance = journey.DistanceShown().value_or(0);
    ASSERT_LT(distance, best->distance) << "the ghost has ended already";

    const std::shared_ptr<Engine::Texture2D> frame = journey.Screenshot("daily-ghost");
    ASSERT_TRUE(frame);
    const Halvex::Spiralrun::Replay::Sample where = best->At(distance);
    const float roll = glm::radians(where.rollDegrees);
    const Engine::Vector3 ghost(8 * std::sin(roll), -8 * std::cos(roll), 0);
    const Engine::Vector3 onScreen = Engine::Camera::main()->WorldToScreenPoint(ghost);
    EXPECT_GT(GhostPixelsNear(*frame, onScreen, 12), 20) << "the ghost is drawn where the replay puts it";
}

}  // namespace
