/*
 * Changes each setting through the settings panel and checks its effect where the player would
 * notice it: crash brightness and shake in screenshots, volume in the sound output, keys in how
 * the view rolls. Most steps go from the main menu into the settings, back, into a run and out
 * again, and the helpers at the top wait for each screen to arrive. What was chosen is also
 * compared with the store and looked at again after a restart. Several checks use values left by
 * earlier steps, such as a volume already at zero or a key already bound, so steps cannot be
 * reordered freely.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "tests/app/ScreenRegions.h"
#include "tests/journeys/Journey.h"

namespace {

using Engine::Key;
using Journeys::Journey;
using Journeys::JourneySetup;

constexpr const char* settingsButton = "MainMenu/Panel/SettingsButton";
constexpr const char* panel = "Canvas/SettingsPanel";
constexpr const char* reduceFlashing = "SettingsPanel/ReduceFlashingToggle";
constexpr const char* cameraShake = "SettingsPanel/CameraShakeToggle";
constexpr const char* musicValue = "SettingsPanel/MusicVolume/Value";
constexpr const char* musicDown = "SettingsPanel/MusicVolume/Down";
constexpr const char* musicUp = "SettingsPanel/MusicVolume/Up";
constexpr const char* effectsValue = "SettingsPanel/EffectsVolume/Value";
constexpr const char* effectsDown = "SettingsPanel/EffectsVolume/Down";
constexpr const char* keyRows = "SettingsPanel/KeyBindings";
constexpr const char* steerLeftKeys = "SettingsPanel/KeyBindings/SteerLeftKeys";
constexpr const char* steerRightKeys = "SettingsPanel/KeyBindings/SteerRightKeys";
constexpr const char* pauseKeys = "SettingsPanel/KeyBindings/PauseKeys";
constexpr const char* keyMessage = "SettingsPanel/KeyBindings/Message";
constexpr const char* defaultKeys = "SettingsPanel/KeyBindings/DefaultKeysButton";
constexpr const char* backButton = "SettingsPanel/BackButton";
constexpr const char* hud = "Canvas/HUD";
constexpr const char* speed = "Canvas/HUD/SpeedPanel/Speed";

// These captions are expected while no binding is stored for the action, both on a first launch
// and after the defaults are restored.
constexpr const char* defaultLeft = "← / A";
constexpr const char* defaultRight = "→ / D";
constexpr const char* defaultPause = "Esc";

// --- getting around ----------------------------------------------------------------------------

void OpenSettings(Journey& journey) {
    ASSERT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    journey.Click(settingsButton);
    // The back button being reachable is the sign that the panel is ready for clicks.
    ASSERT_TRUE(journey.Until([&] { return journey.Reachable(backButton); }, 2))
        << "the settings never opened";
}

void CloseSettings(Journey& journey) {
    journey.Click(backButton);
    ASSERT_TRUE(journey.UntilScreen("MainMenu", 2)) << "back never led to the main menu";
}

void StartRun(Journey& journey) {
    ASSERT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    journey.Click("MainMenu/Panel/PlayButton");
    ASSERT_TRUE(journey.Until([&] { return journey.Reachable("DifficultyPanel/MediumButton"); }, 2));
    journey.Click("DifficultyPanel/MediumButton");
    ASSERT_TRUE(journey.Until([&] { return journey.Shows(hud); }, 3)) << "the run never started";
}

// Flies straight on until the craft hits something: the speedometer drops to nothing at once.
void FlyUntilTheCrash(Journey& journey) {
    // The craft must already be moving when this is called, as a speedometer still at zero would
    // satisfy the wait at once.
    ASSERT_TRUE(journey.Until([&] { return journey.Caption(speed) == "0.0m/s"; }, 90))
        << "the craft never crashed";
}

// From a pause just asked for, out of the run.
void QuitTheRun(Journey& journey) {
    // The caller presses the pause key first; this wait is what shows that the key worked.
    ASSERT_TRUE(journey.UntilScreen("PauseMenu", 1)) << "the run never paused";
    journey.Click("PauseMenu/Panel/QuitButton");
    ASSERT_TRUE(journey.UntilScreen("MainMenu", 3)) << "quit leads to the main menu";
}

// --- what the player sees ----------------------------------------------------------------------

float Brightness(const std::shared_ptr<Engine::Texture2D>& picture) {
    // A missing screenshot counts as black.
    if (!picture) return 0;
    double sum = 0;
    const auto& pixels = picture->RawPixels();
    // Each pixel takes four bytes, and the fourth is ignored.
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 4) {
        // The weights follow the eye's sensitivity to red, green and blue and add up to 1, so a
        // white pixel contributes 255.
        sum += 0.2126 * pixels[i] + 0.7152 * pixels[i + 1] + 0.0722 * pixels[i + 2];
    }
    // Dividing by the pixel count and by 255 gives a value from 0 to 1; a picture half black and
    // half white comes to 0.5.
    return static_cast<float>(sum / (static_cast<double>(pixels.size() / 4) * 255.0));
}

// Whether the toggle's cyan check mark is drawn in its middle.
bool Ticked(Journey& journey, const std::string& toggle) {
    const auto picture = journey.Screenshot("settings-toggle");
    const Engine::GameObject* check = Journey::Find(toggle + "/Check");
    if (!picture || check == nullptr) {
        // Reported as a failure of its own, because false alone would look like a toggle that is
        // switched off.
        ADD_FAILURE() << "no check mark on " << toggle;
        return false;
    }
    const Engine::Vector2 centre = Journey::CentreOf(*check);
    const int x = static_cast<int>(centre.x);
    // The vertical position is turned over to match the picture: a centre at 100 becomes row
    // height - 100.
    const int y = Journey::height - static_cast<int>(centre.y);
    // Looks at a small square reaching four pixels from the centre each way. Requiring 80% cyan
    // leaves room for softened edges of the mark.
    return Testing::Share(*picture, {x - 4, y - 4, x + 4, y + 4}, Testing::IsCyan) > 0.8f;
}

// The roll between two views, wrapped into (-180, 180].
float RollBetween(float from, float to) {
    // Works across the wrap: from 170 to -170 the difference is -340, which becomes 200 and then
    // 20, the short way round.
    const float delta = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return delta == -180.0f ? 180.0f : delta;
}

// How far holding `key` rolls the view, starting from a craft that is not steering.
float RollWhileHolding(Journey& journey, Key key) {
    const float before = journey.ViewRoll();
    journey.Hold(key, 0.4);
    // Waiting also brings the craft to rest, so that another measurement can follow directly.
    journey.Wait(0.4);  // the steering eases off after the key is let go
    return RollBetween(before, journey.ViewRoll());
}

// What a crash looks like: the view's brightness right after the hit, a third of a second later
// and just before the game-over screen, and how much the picture moves in between.
struct CrashSeen {
    float atTheHit;
    float aThirdLater;
    // Serves as the yardstick for the other two brightness values, so the limits are ratios and do
    // not depend on how bright the tube is at that spot.
    float beforeTheGameOverScreen;
    float motion;
};

// Needs the main menu at the start and ends shortly before the game-over screen, so
// BackToTheMainMenuAfterTheCrash has to come before anything else is opened. The steps after the
// crash are timed against the fade, and a further wait between them would change what each picture
// shows.
CrashSeen CrashAndWatch(Journey& journey, const std::string& name) {
    CrashSeen seen{};
    StartRun(journey);
    journey.Wait(0.5);  // the run's entry fade is over
    FlyUntilTheCrash(journey);
    // Has to follow the crash directly, while the view is at its darkest.
    seen.atTheHit = Brightness(journey.Screenshot(name + "-hit"));
    journey.Wait(0.3);
    seen.aThirdLater = Brightness(journey.Screenshot(name + "-third"));
    // Measured between the second and the last picture, while a shake would still be going on.
    seen.motion = journey.Motion(name + "-motion");
    journey.Wait(0.7);
    seen.beforeTheGameOverScreen = Brightness(journey.Screenshot(name + "-settled"));
    return seen;
}

void BackToTheMainMenuAfterTheCrash(Journey& journey) {
    ASSERT_TRUE(journey.UntilScreen("RestartMenu", 3)) << "no game-over screen";
    journey.Click("RestartMenu/Panel/MenuButton");
    ASSERT_TRUE(journey.UntilScreen("MainMenu", 3));
}

// --- comfort -----------------------------------------------------------------------------------

TEST(SettingsJourney, ReducedFlashingDimsTheCrashBrieflyAndCameraShakeOffKeepsTheViewStillAcrossARestart) {
    Journey journey;
    OpenSettings(journey);
    EXPECT_FALSE(Ticked(journey, reduceFlashing)) << "a first launch flashes in full";
    EXPECT_TRUE(Ticked(journey, cameraShake)) << "a first launch shakes";
    CloseSettings(journey);

    const CrashSeen full = CrashAndWatch(journey, "crash-full");
    // With a settled brightness of 0.20, the hit must be below 0.03 and the picture a third of a
    // second later still below 0.15.
    EXPECT_LT(full.atTheHit, 0.15f * full.beforeTheGameOverScreen) << "the crash blacks the view out";
    EXPECT_LT(full.aThirdLater, 0.75f * full.beforeTheGameOverScreen) << "and it clears over seconds";
    EXPECT_GT(full.motion, 0.15f) << "the crash shakes the view";
    BackToTheMainMenuAfterTheCrash(journey);

    OpenSettings(journey);
    // The two toggles move in opposite directions, one on and one off. Both then differ from a
    // first launch, so the checks after the restart cannot pass on defaults.
    journey.Click(reduceFlashing);
    journey.Click(cameraShake);
    EXPECT_TRUE(Ticked(journey, reduceFlashing));
    EXPECT_FALSE(Ticked(journey, cameraShake));
    EXPECT_EQ(journey.Stored("Settings.ReduceFlashing"), "1");
    EXPECT_EQ(journey.Stored("Settings.CameraShake"), "0");
    journey.Restart();
    OpenSettings(journey);
    EXPECT_TRUE(Ticked(journey, reduceFlashing)) << "reduced flashing outlives the launch";
    EXPECT_FALSE(Ticked(journey, cameraShake)) << "no camera shake outlives the launch";
    CloseSettings(journey);

    // This crash comes after the restart, so it shows that the loaded settings act on the run and
    // not merely on the check marks.
    const CrashSeen gentle = CrashAndWatch(journey, "crash-gentle");
    // With the same settled brightness of 0.20, the hit must now stay above 0.08 and the later
    // picture above 0.18.
    EXPECT_GT(gentle.atTheHit, 0.4f * gentle.beforeTheGameOverScreen) << "the crash only dims the view";
    EXPECT_GT(gentle.aThirdLater, 0.9f * gentle.beforeTheGameOverScreen) << "and the dim is over at once";
    // The limit lies well below the 0.15 demanded of the shaking crash, so the two cases cannot
    // overlap.
    EXPECT_LT(gentle.motion, 0.05f) << "the view stays still";
}

// --- sound -------------------------------------------------------------------------------------

// The sound output comes to `level` within a moment, once a button's blip has died away.
bool SettlesAt(Journey& journey, float level) {
    // Polls instead of reading once, because the click that changed the volume makes a sound
    // itself.
    return journey.Until([&] { return std::abs(journey.Loudness() - level) < 0.01f; }, 1.0);
}

TEST(SettingsJourney, MusicAndEffectsVolumesSetTheLevelHeardAreStoredAndOutliveARestart) {
    Journey journey;
    ASSERT_TRUE(journey.UntilScreen("MainMenu"));
    EXPECT_TRUE(SettlesAt(journey, 1.0f)) << "the menu music plays at full volume";
    OpenSettings(journey);
    EXPECT_EQ(journey.Caption(musicValue), "100%");
    EXPECT_EQ(journey.Caption(effectsValue), "100%");
    // A click at the top must change nothing; going past 100 would also shift every step counted
    // below.
    journey.Click(musicUp);
    EXPECT_EQ(journey.Caption(musicValue), "100%") << "full volume is the top";

    // Ten clicks of 10 points each go from 90 down to 0, and each is checked in the caption, the
    // store and the sound output.
    for (int percent = 90; percent >= 0; percent -= 10) {
        journey.Click(musicDown);
        EXPECT_EQ(journey.Caption(musicValue), std::to_string(percent) + "%");
        EXPECT_EQ(journey.Stored("Settings.MusicVolume"), std::to_string(percent));
        // Loudness is a fraction where the caption is a percentage, so 70% is expected as 0.7.
        EXPECT_TRUE(SettlesAt(journey, static_cast<float>(percent) / 100)) << "music at " << percent;
    }
    EXPECT_FALSE(journey.Audible()) << "music at 0 is silent";
    journey.Click(musicDown);
    EXPECT_EQ(journey.Caption(musicValue), "0%") << "silence is the bottom";
    journey.Click(musicUp);
    EXPECT_TRUE(SettlesAt(journey, 0.1f)) << "the music comes back when turned up";
    // Puts the music back to silence, which the chime checks need in order to hear the effects
    // alone and which the restart has to preserve.
    journey.Click(musicDown);

    // Five clicks of 10 points take the effects from 100% to 50%.
    for (int step = 0; step < 5; ++step) journey.Click(effectsDown);
    EXPECT_EQ(journey.Caption(effectsValue), "50%");
    EXPECT_EQ(journey.Stored("Settings.EffectsVolume"), "50");
    CloseSettings(journey);
    StartRun(journey);
    journey.Press(Key::Escape);
    // Read at once and without polling, because the chime is short. With the music at 0, the level
    // is that of the chime alone.
    EXPECT_NEAR(journey.Loudness(), 0.5f, 0.01f) << "the pause chime sounds at the effects volume";
    QuitTheRun(journey);

    OpenSettings(journey);
    // The effects are still at 50%, so five more clicks reach 0.
    for (int step = 0; step < 5; ++step) journey.Click(effectsDown);
    EXPECT_EQ(journey.Caption(effectsValue), "0%");
    CloseSettings(journey);
    StartRun(journey);
    journey.Press(Key::Escape);
    EXPECT_FALSE(journey.Audible()) << "effects at 0: the pause chime is silent";
    QuitTheRun(journey);

    journey.Restart();
    ASSERT_TRUE(journey.UntilScreen("MainMenu"));
    EXPECT_TRUE(SettlesAt(journey, 0.0f)) << "the silenced music stays silent after a restart";
    OpenSettings(journey);
    EXPECT_EQ(journey.Caption(musicValue), "0%");
    EXPECT_EQ(journey.Caption(effectsValue), "0%");
    // Ten clicks lead from the stored 0 back to 100%.
    for (int step = 0; step < 10; ++step) journey.Click(musicUp);
    EXPECT_EQ(journey.Caption(musicValue), "100%");
    EXPECT_TRUE(SettlesAt(journey, 1.0f)) << "turned up again, the music is heard in full";
}

// --- keys --------------------------------------------------------------------------------------

struct RefusedKey {
    Key key;
    // The exact text expected in the panel's message line.
    const char* message;
    // Appears in the failure output to tell the cases apart.
    const char* why;
};

// Keys the right steering may not take once J steers left.
constexpr RefusedKey refusedKeys[]{
    {Key::J, "J IS ALREADY USED FOR STEER LEFT", "another action's key"},
    {Key::F12, "F12 IS ALREADY USED FOR SCREENSHOTS", "the window's screenshot key"},
    {Key::F11, "F11 IS ALREADY USED FOR FULL SCREEN", "the window's full-screen key"},
};

TEST(SettingsJourney, ARebindSteersAndPausesTheRunARefusedKeyIsExplainedAndDefaultKeysRestore) {
    Journey journey;
    OpenSettings(journey);
    EXPECT_EQ(journey.Caption(steerLeftKeys), defaultLeft);
    EXPECT_EQ(journey.Caption(steerRightKeys), defaultRight);
    EXPECT_EQ(journey.Caption(pauseKeys), defaultPause);

    // The click makes this button wait, and the next key pressed becomes its binding.
    journey.Click(steerLeftKeys);
    EXPECT_EQ(journey.Caption(steerLeftKeys), "PRESS A KEY");
    journey.Press(Key::J);
    EXPECT_EQ(journey.Caption(steerLeftKeys), "J");
    EXPECT_EQ(journey.Stored("Settings.Keys.SteerLeft"), "J");

    // A refusal ends the wait, restores the old caption and stores nothing, so each round clicks
    // the button again. The first case depends on J having just been bound to steering left.
    for (const RefusedKey& refused : refusedKeys) {
        journey.Click(steerRightKeys);
        journey.Press(refused.key);
        EXPECT_EQ(journey.Caption(steerRightKeys), defaultRight) << refused.why;
        EXPECT_EQ(journey.Caption(keyMessage), refused.message) << refused.why;
        EXPECT_FALSE(journey.Stored("Settings.Keys.SteerRight")) << refused.why;
    }

    journey.Click(steerRightKeys);
    EXPECT_EQ(journey.Caption(keyMessage), "") << "a new wait clears the refusal";
    // Clicking a second key button while the first still waits drops the first wait without
    // changing its keys.
    journey.Click(pauseKeys);
    EXPECT_EQ(journey.Caption(steerRightKeys), defaultRight) << "one key button waits at a time";
    EXPECT_EQ(journey.Caption(pauseKeys), "PRESS A KEY");
    journey.Press(Key::P);
    EXPECT_EQ(journey.Caption(pauseKeys), "P");
    // P went to the button that was waiting last and left the abandoned one alone.
    EXPECT_EQ(journey.Caption(steerRightKeys), defaultRight);

    journey.Click(steerRightKeys);
    // While a button waits, Escape is neither bound nor treated as the back key.
    journey.Press(Key::Escape);
    EXPECT_EQ(journey.Caption(steerRightKeys), defaultRight) << "Escape cancels the wait";
    EXPECT_TRUE(journey.Shows(panel)) << "and does not close the settings";
    CloseSettings(journey);

    StartRun(journey);
    // Binding J replaces both default keys of the action, so the arrow must leave the view where
    // it was.
    EXPECT_LT(std::abs(RollWhileHolding(journey, Key::LeftArrow)), 1.0f) << "the left arrow no longer steers";
    // Kept for the end of the test, where its sign tells which way left is.
    const float rolledByJ = RollWhileHolding(journey, Key::J);
    EXPECT_GT(std::abs(rolledByJ), 10.0f) << "J steers";
    // QuitTheRun waits for the pause menu, so it fails if P does not pause.
    journey.Press(Key::P);
    QuitTheRun(journey);

    journey.Restart();
    OpenSettings(journey);
    EXPECT_EQ(journey.Caption(steerLeftKeys), "J") << "the keys outlive the launch";
    EXPECT_EQ(journey.Caption(pauseKeys), "P");
    journey.Click(defaultKeys);
    EXPECT_EQ(journey.Caption(steerLeftKeys), defaultLeft);
    EXPECT_EQ(journey.Caption(steerRightKeys), defaultRight);
    EXPECT_EQ(journey.Caption(pauseKeys), defaultPause);
    // Restoring the defaults removes the stored entries; it does not write the default keys into
    // them.
    EXPECT_FALSE(journey.Stored("Settings.Keys.SteerLeft"));
    EXPECT_FALSE(journey.Stored("Settings.Keys.Pause"));
    CloseSettings(journey);

    StartRun(journey);
    EXPECT_LT(std::abs(RollWhileHolding(journey, Key::J)), 1.0f) << "J no longer steers";
    const float rolledByArrow = RollWhileHolding(journey, Key::LeftArrow);
    // A positive product means both rolls have the same sign, hence the same direction, without
    // fixing which sign stands for left.
    EXPECT_GT(rolledByArrow * rolledByJ, 0.0f) << "the left arrow steers left again, as J did";
    journey.Press(Key::P);
    // Allows a pause menu time to appear before its absence is checked.
    journey.Wait(0.5);
    EXPECT_NE(journey.Screen(), "PauseMenu") << "P no longer pauses";
}

// --- back --------------------------------------------------------------------------------------

TEST(SettingsJourney, BackByButtonOrEscapeReturnsToTheMainMenuWithTheFocusOnTheSettingsButton) {
    Journey journey;
    OpenSettings(journey);
    EXPECT_TRUE(journey.Until([&] { return !journey.Shows("MainMenu/Panel/PlayButton"); }, 1))
        << "the settings replace the main menu";
    CloseSettings(journey);
    EXPECT_FALSE(journey.Shows(panel));
    // Nothing is clicked first, so Enter acts on whatever has the focus; the settings opening
    // shows that it returned to their button.
    journey.Press(Key::Return);
    EXPECT_TRUE(journey.Until([&] { return journey.Reachable(backButton); }, 2))
        << "Enter opens the settings again";

    // With a key button waiting, it takes two presses of Escape to leave: the first ends the wait,
    // the second closes the panel.
    journey.Click(steerLeftKeys);
    journey.Press(Key::Escape);
    EXPECT_TRUE(journey.Shows(panel)) << "Escape first ends the wait for a key";
    journey.Press(Key::Escape);
    EXPECT_TRUE(journey.UntilScreen("MainMenu", 2)) << "Escape closes the settings";
    EXPECT_FALSE(journey.Shows(panel));
    EXPECT_FALSE(journey.Quitted());
    journey.Press(Key::Return);
    EXPECT_TRUE(journey.Until([&] { return journey.Reachable(backButton); }, 2))
        << "the focus is on settings again";
    journey.Click(backButton);
    ASSERT_TRUE(journey.UntilScreen("MainMenu", 2));
    // This comes last because it ends the game. It also shows that Escape can quit from here,
    // which gives the earlier check that the game had not quit its meaning.
    journey.Press(Key::Escape);
    EXPECT_TRUE(journey.Quitted()) << "back in the main menu, Escape still closes the game";
}

// Pairs a platform with whether the key rows are expected on it.
struct PlatformCase {
    const char* platform;
    bool keyRowsShown;
};

TEST(SettingsJourney, TheKeyRowsShowOnlyWhereThereIsAKeyboard) {
    for (const PlatformCase& device : {PlatformCase{"", true}, PlatformCase{"android", false}}) {
        // The platform is given when the journey is set up, so each case needs a journey of its
        // own.
        Journey journey(JourneySetup{device.platform});
        OpenSettings(journey);
        EXPECT_EQ(journey.Shows(keyRows), device.keyRowsShown) << device.platform;
        // Escape doubles as the back key, so it must close the settings on the platform without
        // key rows too.
        journey.Press(Key::Escape);
        EXPECT_TRUE(journey.UntilScreen("MainMenu", 2)) << device.platform << ": back closes the settings";
    }
}

}  // namespace
