/*
 * Flies runs from the main menu with keys and clicks, and judges them by what the player sees: the
 * distance, the roll of the view, the countdown and the captions, besides the stored record.
 * StartRun goes from the main menu to the HUD, so each run has to end back on that menu before the
 * next can start. The same countdown check serves both the resume after a pause and the continue
 * after a video.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "tests/journeys/Journey.h"

namespace {

using Engine::Key;
using Journeys::Journey;

constexpr const char* hud = "Canvas/HUD";
constexpr const char* counter = "Canvas/HUD/Counter";
constexpr const char* speed = "Canvas/HUD/SpeedPanel/Speed";
constexpr const char* continueButton = "RestartMenu/Panel/ContinueButton";

// Gives -1 when no distance is shown, which sets a missing reading apart from a run at 0.
float Distance(const Journey& journey) {
    return journey.DistanceShown().value_or(-1.0f);
}

// The roll between two views, wrapped into (-180, 180].
float RollBetween(float from, float to) {
    // Adding 540, a half turn plus a full one, keeps fmod's argument positive for angles within
    // one turn of each other. From 350 to 10: -340 + 540 = 200, less 180 is 20, the short way
    // round. A half turn comes out as -180 and is turned into 180.
    float delta = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return delta == -180.0f ? 180.0f : delta;
}

void StartRun(Journey& journey, const char* difficultyButton) {
    ASSERT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    journey.Click("MainMenu/Panel/PlayButton");
    ASSERT_TRUE(journey.Until([&] { return journey.Reachable(difficultyButton); }, 2))
        << "no difficulty panel";
    journey.Click(difficultyButton);
    ASSERT_TRUE(journey.Until([&] { return journey.Shows(hud); }, 3)) << "the run never started";
}

// Lets the craft fly straight on until it hits something and the game-over screen is up.
void CrashAndReachTheGameOverScreen(Journey& journey) {
    // No key is held, so the craft ends its own run; the limit of 90 is there for a long flight.
    ASSERT_TRUE(journey.UntilScreen("RestartMenu", 90)) << "the craft never crashed";
}

// Follows a 3-2-1 countdown as it is shown, a second apart.
void WatchTheCountdown(Journey& journey) {
    ASSERT_TRUE(journey.Until([&] { return journey.Shows(counter); }, 2)) << "no countdown";
    // The numbers are awaited in order, each with a little more than its second. A skipped one
    // uses up its wait and fails, and the loop still goes on to the next.
    for (const char* number : {"3", "2", "1"}) {
        EXPECT_TRUE(journey.Until([&] { return journey.Caption(counter) == number; }, 1.2))
            << "the count " << number;
    }
    EXPECT_TRUE(journey.Until([&] { return !journey.Shows(counter); }, 1.2)) << "the countdown never ended";
}

TEST(RunJourney, AFirstRunSteersPausesResumesCrashesContinuesByVideoAndEndsOnTheMainMenu) {
    Journey journey;  // the seed's first video load fills, so a continue is offered
    StartRun(journey, "DifficultyPanel/MediumButton");
    journey.Wait(1.0);
    const float started = Distance(journey);
    journey.Wait(1.0);
    EXPECT_GT(Distance(journey), started + 20) << "the tube runs past";

    // Both rolls are measured from this one reading. Left is held twice as long as right: the
    // first half undoes the right turn and the rest goes past level. At an even rate, +40 would
    // become -40, and the negative product shows opposite sides without fixing which sign is
    // right.
    const float level = journey.ViewRoll();
    journey.Hold(Key::RightArrow, 0.4);
    const float afterRight = RollBetween(level, journey.ViewRoll());
    journey.Hold(Key::LeftArrow, 0.8);
    const float afterLeft = RollBetween(level, journey.ViewRoll());
    EXPECT_GT(std::abs(afterRight), 10.0f) << "steering right rolls the view";
    EXPECT_LT(afterLeft * afterRight, 0.0f) << "steering left rolls it the other way";

    journey.Press(Key::Escape);
    ASSERT_TRUE(journey.UntilScreen("PauseMenu", 1)) << "Escape pauses";
    // This reading is the mark for three checks: equal during the pause, still equal when the
    // countdown ends, and passed soon after.
    const float paused = Distance(journey);
    journey.Wait(1.0);
    EXPECT_EQ(Distance(journey), paused) << "nothing moves while paused";
    journey.Click("PauseMenu/Panel/ResumeButton");
    WatchTheCountdown(journey);
    EXPECT_EQ(Distance(journey), paused) << "the countdown holds the run";
    journey.Wait(0.5);
    EXPECT_GT(Distance(journey), paused) << "the run goes on after the countdown";

    CrashAndReachTheGameOverScreen(journey);
    // This is the journey's first crash, so the record is the distance at which this run ended,
    // and the continued run has to pass it.
    const std::optional<std::string> record = journey.Stored("RecordDistance");
    ASSERT_TRUE(record) << "the crash stores the record";
    const float crashedAt = std::stof(*record);
    ASSERT_TRUE(journey.Until([&] { return journey.Reachable(continueButton); }, 2)) << "a video is offered";
    journey.Click(continueButton);
    ASSERT_TRUE(journey.Until([&] { return journey.Shows("AdOverlay"); }, 1)) << "the video plays";
    EXPECT_EQ(journey.Caption("AdOverlay/Countdown"), "VIDEO ENDS IN 5");
    EXPECT_EQ(journey.Caption("AdOverlay/CloseHint"), "CLOSE IT ANY TIME: YOUR RUN STILL CONTINUES")
        << "the video says what closing it early does";
    journey.Wait(1.0);
    EXPECT_EQ(journey.Caption("AdOverlay/Countdown"), "VIDEO ENDS IN 4");
    // Closed with four seconds left, so the countdown that follows shows that the continue does
    // not depend on watching to the end.
    journey.Click("AdOverlay/CloseButton");
    // Checked without waiting: the overlay must be gone by the time the click returns.
    EXPECT_FALSE(journey.Shows("AdOverlay")) << "the close button closes the video at once";
    WatchTheCountdown(journey);
    journey.Wait(0.5);
    EXPECT_GT(Distance(journey), crashedAt) << "the run continues from where it stopped";

    CrashAndReachTheGameOverScreen(journey);
    journey.Click("RestartMenu/Panel/MenuButton");
    EXPECT_TRUE(journey.UntilScreen("MainMenu", 3)) << "the menu button leads back to the main menu";
    // A missing record reads as 0 and fails the comparison, where an empty text would make stof
    // throw.
    EXPECT_GT(std::stof(journey.Stored("RecordDistance").value_or("0")), crashedAt)
        << "the continued run's record";
}

// Both bounds are inclusive. The ranges used below leave gaps, 50 to 55 and 65 to 70, so a speed
// can fit one difficulty at most: 45 passes as easy and fails as medium.
struct DifficultyCase {
    const char* button;
    float lowest;
    float highest;
};

// The speed the HUD shows at full acceleration follows the difficulty; quitting from the pause menu
// leads back to the main menu for the next choice.
TEST(RunJourney, EachDifficultyRunsAtItsOwnSpeed) {
    Journey journey;
    for (const DifficultyCase& difficulty : {DifficultyCase{"DifficultyPanel/EasyButton", 40, 50},
                                             DifficultyCase{"DifficultyPanel/MediumButton", 55, 65},
                                             DifficultyCase{"DifficultyPanel/HardButton", 70, 80}}) {
        StartRun(journey, difficulty.button);
        journey.Wait(3.0);
        // stof reads the leading number and ignores text after it, but throws if the caption does
        // not begin with one.
        const float shown = std::stof(journey.Caption(speed));
        EXPECT_GE(shown, difficulty.lowest) << difficulty.button;
        EXPECT_LE(shown, difficulty.highest) << difficulty.button;
        journey.Press(Key::Escape);
        ASSERT_TRUE(journey.UntilScreen("PauseMenu", 1));
        journey.Click("PauseMenu/Panel/QuitButton");
        // The same journey goes on to the next difficulty, and StartRun needs the main menu.
        ASSERT_TRUE(journey.UntilScreen("MainMenu", 3)) << "quit leads to the main menu";
    }
}

}  // namespace
