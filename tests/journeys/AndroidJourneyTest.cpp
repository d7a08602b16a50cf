/*
 * Plays the game through a Journey set up as an Android phone: touches, tilts and the back key go
 * in, and screens, sounds, pictures, stored values and the roll of the view are read back. The
 * runs begin with StartRunByTouch, which needs the main menu to come up first. Steering is judged
 * by reading ViewRoll, steering for a set time and reading it again, with RollBetween taking the
 * difference. The menu test also goes through a desktop setup, so that what is special to the
 * phone is checked against its counterpart there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "game/settings/StorageKeys.h"
#include "tests/journeys/Journey.h"

namespace {

using Engine::Key;
using Engine::Vector2;
using Journeys::Journey;
using Journeys::JourneySetup;

constexpr const char* hud = "Canvas/HUD";
constexpr const char* themeButton = "MainMenu/Panel/ThemeButton";
constexpr const char* logo = "MainMenu/Panel/Logo";
constexpr const char* scoresButton = "MainMenu/Panel/LeadersButton";
constexpr const char* shareButton = "MainMenu/Panel/ShareButton";
constexpr const char* controlsToggle = "MainMenu/Panel/ControlsToggle";

// Fingers on the left and the right half of the screen, where the steering reads them.
const Vector2 leftHalf{0.2f * Journey::width, 0.3f * Journey::height};
const Vector2 rightHalf{0.8f * Journey::width, 0.3f * Journey::height};

// How bright a button's icon and caption are drawn: nearly the brightest pixel over its plate, so
// the translucent plate and the moving tube behind it do not count.
float CaptionBrightness(const Engine::Texture2D& frame, const Vector2& centre) {
    // The box is 91 by 29 pixels, 2639 samples, and is not clipped here: the centre has to lie at
    // least 45 pixels from the sides of the frame and 14 from its top and bottom.
    std::vector<float> brightness;
    for (int x = static_cast<int>(centre.x) - 45; x <= static_cast<int>(centre.x) + 45; ++x) {
        for (int y = static_cast<int>(centre.y) - 14; y <= static_cast<int>(centre.y) + 14; ++y) {
            const Engine::Color c = frame.GetPixel(x, y);
            brightness.push_back((c.r + c.g + c.b) / 3);
        }
    }
    std::sort(brightness.begin(), brightness.end());
    // With 2639 samples this is index 2559, which leaves 79 brighter ones above it, so a few stray
    // bright pixels do not decide the result.
    return brightness[brightness.size() * 97 / 100];
}

// The roll between two views, wrapped into (-180, 180].
float RollBetween(float from, float to) {
    // Adding 540 (a half turn plus a full one) keeps the argument of fmod positive for differences
    // above -540, since fmod keeps the sign of its dividend. From 170 to -170 the difference is
    // -340, which becomes 200, and the result is 20: the short way across the seam.
    const float delta = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    // A half turn comes out of the line above as -180; it is reported as 180 so that it has one
    // value.
    return delta == -180.0f ? 180.0f : delta;
}

// A failed ASSERT here leaves this helper and not the test that called it, so the test carries on
// with its own checks.
void StartRunByTouch(Journey& journey) {
    ASSERT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    journey.Tap("MainMenu/Panel/PlayButton");
    // The difficulty panel takes time to come up, so the tap on its button waits until the button
    // can be reached.
    ASSERT_TRUE(journey.Until([&] { return journey.Reachable("DifficultyPanel/MediumButton"); }, 2));
    journey.Tap("DifficultyPanel/MediumButton");
    ASSERT_TRUE(journey.Until([&] { return journey.Shows(hud); }, 3)) << "the run never started";
    journey.Wait(0.3);  // the craft has some speed
}

// What the menu should look and sound like on one platform. otherMenuMusic is the tune of the
// other case, which must stay silent.
struct MenuCase {
    const char* platform;
    bool themeButtonShown;
    const char* logoPicture;
    bool scoresDimmed;
    const char* menuMusic;
    const char* otherMenuMusic;
};

TEST(AndroidJourney, ThePhoneMenuHasNoThemeButtonItsOwnLogoAnInertScoresButtonAndItsOwnMusic) {
    const MenuCase cases[] = {
        {"android", false, "LogoPhone", true, "audio/IntroLoopPhone.json", "audio/IntroLoop.json"},
        {"", true, "Logo", false, "audio/IntroLoop.json", "audio/IntroLoopPhone.json"},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(*c.platform ? c.platform : "desktop");
        // Built inside the loop, so the Journey of one case is destroyed before that of the next
        // is made.
        Journey journey{JourneySetup{c.platform}};
        ASSERT_TRUE(journey.UntilScreen("MainMenu"));
        journey.Wait(0.5);
        EXPECT_EQ(journey.Shows(themeButton), c.themeButtonShown);
        EXPECT_EQ(journey.Picture(logo), c.logoPicture);
        // The right tune is waited for first; checking that the other one is silent means little
        // before any music has started.
        EXPECT_TRUE(journey.Until([&] { return journey.Hears(c.menuMusic); }, 10));
        EXPECT_FALSE(journey.Hears(c.otherMenuMusic));
        const auto frame = journey.Screenshot(std::string("menu-") + (*c.platform ? c.platform : "desktop"));
        ASSERT_NE(frame, nullptr);
        // Both buttons are measured in the same frame and compared as a ratio, so the overall
        // brightness of the theme drops out. With the share button at 0.8, a dimmed scores button
        // must be below 0.6 and a normal one within 0.72 to 0.88.
        const float scores = CaptionBrightness(*frame, Journey::CentreOf(*Journey::Find(scoresButton)));
        const float share = CaptionBrightness(*frame, Journey::CentreOf(*Journey::Find(shareButton)));
        if (c.scoresDimmed) {
            EXPECT_LT(scores, 0.75f * share) << "the inert button's icon and caption are drawn faded";
        } else {
            EXPECT_NEAR(scores, share, 0.1f * share) << "drawn as its neighbour";
        }
    }
}

// Holds a finger on one half, then on the other: the view rolls one way, then back the other.
void ExpectTouchesSteerBothWays(Journey& journey) {
    // Both later readings are taken from this one level, so their signs tell on which side of it
    // the view ended.
    const float level = journey.ViewRoll();
    journey.Touch(rightHalf, 0.4);
    const float afterRight = RollBetween(level, journey.ViewRoll());
    // Held twice as long as the right half: at an equal rate the first 0.4 only undoes the roll to
    // the right, and the rest carries the view past the level to the other side.
    journey.Touch(leftHalf, 0.8);
    const float afterLeft = RollBetween(level, journey.ViewRoll());
    EXPECT_GT(std::abs(afterRight), 10.0f) << "a finger on the right half rolls the view";
    EXPECT_LT(afterLeft * afterRight, 0.0f) << "a finger on the left half rolls it the other way";
}

TEST(AndroidJourney, TouchesStartARunAndSteerByEitherHalfAndTheBackKeyPausesResumesAndLeaves) {
    Journey journey{JourneySetup{"android"}};
    StartRunByTouch(journey);
    EXPECT_TRUE(journey.Until([&] { return journey.Hears("audio/GameLoopPhone.json"); }, 10))
        << "the phone's run music plays";
    ExpectTouchesSteerBothWays(journey);

    journey.Press(Key::Escape);
    ASSERT_TRUE(journey.UntilScreen("PauseMenu", 1)) << "back pauses the run";
    // A distance that is not shown reads as -1 here and in the check below, and -1 is not greater
    // than -1, so a missing HUD cannot pass for progress.
    const float paused = journey.DistanceShown().value_or(-1);
    journey.Press(Key::Escape);
    EXPECT_TRUE(journey.Until([&] { return !journey.Shows("PauseMenu/Panel"); }, 1)) << "back again resumes";
    EXPECT_TRUE(journey.Until([&] { return journey.DistanceShown().value_or(-1) > paused; }, 5))
        << "the run goes on after the countdown";

    // No finger steers from here on, so the run is left to end in a crash.
    ASSERT_TRUE(journey.UntilScreen("RestartMenu", 120)) << "the craft never crashed";
    journey.Press(Key::Escape);
    EXPECT_TRUE(journey.UntilScreen("MainMenu", 3)) << "back leaves the game-over screen for the menu";
    EXPECT_FALSE(journey.Shows(themeButton)) << "the menu shown again is the phone's";
    EXPECT_TRUE(journey.Until([&] { return journey.Hears("audio/IntroLoopPhone.json"); }, 10));
    journey.Press(Key::Escape);
    EXPECT_TRUE(journey.Until([&] { return journey.Quitted(); }, 1))
        << "back on the main menu closes the game";
}

TEST(AndroidJourney, WithTiltChosenTheDeviceSteersAndFingersDoNot) {
    Journey journey{JourneySetup{"android"}};
    ASSERT_TRUE(journey.UntilScreen("MainMenu"));
    journey.Tap(controlsToggle);
    // The stored value is optional, and an empty one does not equal 1: a setting that was not
    // written fails too.
    EXPECT_EQ(journey.StoredObscuredInt(StorageKeys::controlsKey), 1) << "tilt is the stored steering";
    StartRunByTouch(journey);

    const float held = journey.ViewRoll();
    journey.Touch(rightHalf, 0.3);
    // The roll goes through RollBetween because a plain difference would jump by 360 if the view
    // were held near the seam.
    EXPECT_NEAR(RollBetween(held, journey.ViewRoll()), 0.0f, 1.0f) << "a finger no longer steers";

    const float level = journey.ViewRoll();
    // The tilt stays in force through the waits until the next call changes it. As with the
    // fingers, the second tilt lasts twice as long so that the view passes the level.
    journey.Tilt(0.1f);
    journey.Wait(0.4);
    const float afterRight = RollBetween(level, journey.ViewRoll());
    journey.Tilt(-0.1f);
    journey.Wait(0.8);
    const float afterLeft = RollBetween(level, journey.ViewRoll());
    journey.Tilt(0.0f);
    EXPECT_GT(std::abs(afterRight), 10.0f) << "tilting the device rolls the view";
    EXPECT_LT(afterLeft * afterRight, 0.0f) << "tilting it back rolls the other way";
    EXPECT_TRUE(journey.Shows(hud)) << "still flying";
}

// Tilt is not capped at a finger's full turn: a quarter of a second at 0.5 g rolls the view about four
// times as far as at 0.125 g, and 1 g twice as far again.
TEST(AndroidJourney, SteeperTiltsRollTheViewFaster) {
    Journey journey{JourneySetup{"android"}};
    ASSERT_TRUE(journey.UntilScreen("MainMenu"));
    journey.Tap(controlsToggle);
    StartRunByTouch(journey);
    journey.Wait(2.5);  // the craft is at its full roll rate
    std::vector<float> rolls;
    // Each roll is measured from its own starting view. RollBetween cannot report more than half a
    // turn (200 degrees would read as 160), which is why the tilt is held so briefly.
    for (const float g : {0.125f, 0.5f, 1.0f}) {
        const float before = journey.ViewRoll();
        journey.Tilt(g);
        journey.Wait(0.25);
        journey.Tilt(0.0f);
        rolls.push_back(std::abs(RollBetween(before, journey.ViewRoll())));
        journey.Wait(0.1);
    }
    // A crash during the samples would make the rolls meaningless, so this is settled before they
    // are compared.
    ASSERT_TRUE(journey.Shows(hud)) << "still flying";
    EXPECT_GT(rolls[0], 5.0f) << "0.125 g steers as a full touch does";
    // The factors sit below the ideal 4 and 2 to leave room for the roll rate building up. Rolls
    // of 15, 60 and 120 pass: 60 is above 45, and 120 is above 96.
    EXPECT_GT(rolls[1], 3.0f * rolls[0]) << "0.5 g rolls faster than 0.125 g";
    EXPECT_GT(rolls[2], 1.6f * rolls[1]) << "1 g rolls faster than 0.5 g";
}

}  // namespace
