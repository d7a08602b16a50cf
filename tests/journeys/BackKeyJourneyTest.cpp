/*
 * Presses the back key, sent as Escape, at each stage of a game and checks where it leads: out of
 * the game, back to the menu, into or out of a pause, or nowhere. The helpers build on one
 * another: OpenTheDifficultyPanel starts from the main menu, StartRun goes on from there to the
 * HUD, and Crash waits for the HUD to go. Timing matters throughout, as the same key means
 * something else during a fade, a countdown or a video. Tests that end in the menu share
 * ExpectTheMainMenuToStay, which looks again after a wait.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/system/Application.h"
#include "tests/journeys/Journey.h"

namespace {

using Engine::Key;
using Journeys::Journey;

constexpr const char* hud = "Canvas/HUD";
constexpr const char* counter = "Canvas/HUD/Counter";
constexpr const char* difficultyPanel = "Canvas/DifficultyPanel";
constexpr const char* continueButton = "RestartMenu/Panel/ContinueButton";

// Stops with the panel up and no difficulty chosen, so that a test can press back on the panel or
// during the fade that follows the choice.
void OpenTheDifficultyPanel(Journey& journey) {
    ASSERT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    journey.Click("MainMenu/Panel/PlayButton");
    ASSERT_TRUE(journey.Until([&] { return journey.Reachable("DifficultyPanel/MediumButton"); }, 2));
}

// Must be called while the game is in the main menu or on its way there, and returns as soon as
// the HUD shows.
void StartRun(Journey& journey) {
    OpenTheDifficultyPanel(journey);
    journey.Click("DifficultyPanel/MediumButton");
    ASSERT_TRUE(journey.Until([&] { return journey.Shows(hud); }, 3)) << "the run never started";
}

// Flies on until the crash: the tube stops and the HUD goes.
void Crash(Journey& journey) {
    // Returns at the first moment without a HUD, which can be before the game-over screen is up.
    // Tests that want that screen wait for RestartMenu instead.
    ASSERT_TRUE(journey.Until([&] { return !journey.Shows(hud); }, 90)) << "the craft never crashed";
}

// Back in the menus, and still there once every timer of the run could have run out.
void ExpectTheMainMenuToStay(Journey& journey, const char* from) {
    EXPECT_TRUE(journey.UntilScreen("MainMenu", 3)) << from << ": back leads to the main menu";
    journey.Wait(5.0);
    // The second look is the one that counts: a game-over screen or countdown arriving late would
    // have passed the first.
    EXPECT_EQ(journey.Screen(), "MainMenu") << from << ": nothing of the run comes back over the menu";
    EXPECT_FALSE(journey.Shows(hud)) << from << ": no run plays on behind the menu";
    EXPECT_FALSE(journey.Quitted()) << from;
}

TEST(BackKeyJourney, InTheMainMenuItQuitsAndOnTheDifficultyPanelItReturnsToTheMainMenu) {
    Journey journey;
    OpenTheDifficultyPanel(journey);
    // The same key twice: the first press has to be used up by the panel, or the game would
    // already have quit at the check below.
    journey.Press(Key::Escape);
    EXPECT_TRUE(journey.UntilScreen("MainMenu", 2));
    EXPECT_FALSE(journey.Shows(difficultyPanel));
    EXPECT_FALSE(journey.Quitted());
    journey.Press(Key::Escape);
    EXPECT_TRUE(journey.Quitted()) << "back in the main menu closes the game";
}

TEST(BackKeyJourney, DuringTheFadeInAfterADifficultyItNeverQuitsAndTheRunStarts) {
    Journey journey;
    OpenTheDifficultyPanel(journey);
    journey.Click("DifficultyPanel/MediumButton");
    // The presses come about 0.2, 0.4 and 0.6 seconds after the click, spread over the fade, and
    // the quit is checked after each so that a failure names the press.
    for (int press = 0; press < 3; ++press) {
        journey.Wait(0.2);
        journey.Press(Key::Escape);
        ASSERT_FALSE(journey.Quitted()) << "back " << press + 1 << " during the fade-in";
    }
    EXPECT_TRUE(journey.Until([&] { return journey.Shows(hud); }, 2)) << "the chosen run begins";
    // Checked once the run is up, since a press remembered from the fade would take effect only
    // then.
    EXPECT_NE(journey.Screen(), "PauseMenu") << "a back press from the fade is not kept for the run";
}

// The browser's back gesture reaches the game as the back key; a page cannot close its tab.
TEST(BackKeyJourney, InABrowsersMainMenuItDoesNothing) {
    Journey journey;
    Engine::Application::platform(Engine::RuntimePlatform::WebGL);
    ASSERT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    journey.Press(Key::Escape);
    // Gives a delayed quit or change of screen time to happen before the menu is checked.
    journey.Wait(1.0);
    EXPECT_FALSE(journey.Quitted()) << "the page would stop drawing";
    EXPECT_EQ(journey.Screen(), "MainMenu");
    Engine::Application::platform(Engine::RuntimePlatform::Linux);
}

// A run steered by tilt has no touches to keep the display awake: the game keeps the screen on.
TEST(BackKeyJourney, ARunKeepsTheScreenOnAndAPauseOrTheMenusLetItSleep) {
    Journey journey;
    ASSERT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    // Read before the run as well, so that the value found during it is known to come from the
    // run.
    EXPECT_FALSE(Engine::Application::keepsScreenOn()) << "the menus let the screen sleep";
    StartRun(journey);
    journey.Wait(1.0);
    EXPECT_TRUE(Engine::Application::keepsScreenOn()) << "the run keeps the screen on";
    journey.Press(Key::Escape);
    ASSERT_TRUE(journey.UntilScreen("PauseMenu", 1));
    EXPECT_FALSE(Engine::Application::keepsScreenOn()) << "a pause lets the screen sleep";
}

TEST(BackKeyJourney, PlayingItPausesPausedItResumesAndDuringTheResumeCountdownItDoesNothing) {
    Journey journey;
    StartRun(journey);
    journey.Wait(1.0);
    journey.Press(Key::Escape);
    ASSERT_TRUE(journey.UntilScreen("PauseMenu", 1)) << "back pauses";
    journey.Press(Key::Escape);
    // The counter is the sign that the resume has begun; the next press must fall inside the
    // countdown to test anything.
    ASSERT_TRUE(journey.Until([&] { return journey.Shows(counter); }, 1))
        << "back resumes through the countdown";
    journey.Wait(0.5);
    journey.Press(Key::Escape);
    // Time for a pause menu to come up, had the press been taken.
    journey.Wait(0.5);
    EXPECT_NE(journey.Screen(), "PauseMenu") << "the countdown is not interrupted";
    EXPECT_TRUE(journey.Until([&] { return !journey.Shows(counter); }, 3));
    // Read after the counter has gone. If no distance is shown, both readings are -1 and the
    // comparison fails.
    const float resumedAt = journey.DistanceShown().value_or(-1);
    journey.Wait(0.5);
    EXPECT_GT(journey.DistanceShown().value_or(-1), resumedAt) << "the run goes on";
}

TEST(BackKeyJourney, AfterACrashBeforeTheGameOverScreenItReturnsToTheMenuForGood) {
    Journey journey;
    StartRun(journey);
    Crash(journey);
    // Pressed straight after the HUD goes, to catch the gap before the game-over screen.
    journey.Press(Key::Escape);
    ExpectTheMainMenuToStay(journey, "before the game-over screen");
    // Checks that a record exists, not its value: leaving early must not skip the saving.
    EXPECT_TRUE(journey.Stored("RecordDistance")) << "the run's record is kept";
}

TEST(BackKeyJourney, OnTheGameOverScreenItReturnsToTheMenu) {
    Journey journey;
    StartRun(journey);
    ASSERT_TRUE(journey.UntilScreen("RestartMenu", 90));
    journey.Press(Key::Escape);
    ExpectTheMainMenuToStay(journey, "game-over screen");
}

TEST(BackKeyJourney, DuringTheCountdownAfterAContinueItEndsTheRunForGood) {
    Journey journey;  // the seed's first video load fills
    StartRun(journey);
    ASSERT_TRUE(journey.UntilScreen("RestartMenu", 90));
    // Taken after the crash and before the continue. It is compared as text at the end, so any
    // distance added by the continued run would show as a difference.
    const std::string record = journey.Stored("RecordDistance").value_or("");
    ASSERT_TRUE(journey.Until([&] { return journey.Reachable(continueButton); }, 2)) << "a video is offered";
    journey.Click(continueButton);
    journey.Click("AdOverlay/CloseButton");
    ASSERT_TRUE(journey.Until([&] { return journey.Shows(counter); }, 2))
        << "the countdown before the run goes on";
    // Unlike the countdown after a pause, where the key is ignored, this one gives the run up.
    journey.Press(Key::Escape);
    ExpectTheMainMenuToStay(journey, "continue countdown");
    EXPECT_EQ(journey.Stored("RecordDistance").value_or(""), record) << "the run ended where it crashed";
}

TEST(BackKeyJourney, WhileTheVideoPlaysItClosesTheVideoAndTheContinueStillComes) {
    Journey journey;
    StartRun(journey);
    ASSERT_TRUE(journey.UntilScreen("RestartMenu", 90));
    ASSERT_TRUE(journey.Until([&] { return journey.Reachable(continueButton); }, 2)) << "a video is offered";
    journey.Click(continueButton);
    // Checked without waiting, so that the press below is known to meet the video and not the
    // game-over screen under it.
    ASSERT_TRUE(journey.Shows("AdOverlay"));
    journey.Press(Key::Escape);
    EXPECT_FALSE(journey.Shows("AdOverlay")) << "back closes the video, as its close button does";
    // Closing by key must still count as having watched: the countdown shows that the run is being
    // continued.
    EXPECT_TRUE(journey.Until([&] { return journey.Shows(counter); }, 2))
        << "the continue it was watched for";
}

}  // namespace
