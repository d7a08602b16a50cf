/*
 * Drives the hidden password dialog: a fixed sequence of taps on regions of the screen opens it,
 * and a password typed there runs a developer command. TapAll plays a list of points, EnterCheat
 * adds the password and the OK button, and PopupSays waits for the answer. CrashAndReturn brings a
 * run back to the menu with the stored record, by which invincibility is measured. The other tests
 * guard the edges: which keys reach what lies under the dialog, which near misses must not open
 * it, and that ordinary play does not.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/settings/StorageKeys.h"
#include "tests/journeys/Journey.h"

namespace {

using Engine::Vector2;
using Journeys::Journey;

constexpr const char* dialog = "PasswordCanvas/Background";
constexpr const char* passwordField = "PasswordCanvas/Background/PasswordInputField";
constexpr const char* okButton = "PasswordCanvas/Background/OkButton";
constexpr const char* cancelButton = "PasswordCanvas/Background/CancelButton";
constexpr const char* popup = "Canvas/InfoPopup";
constexpr const char* debuggerTitle = "MediationDebugger/Title";
constexpr const char* hud = "Canvas/HUD";

// The developers' passwords; the game keeps only their salted digests.
constexpr const char* mediationPassword = "tubeads42";
constexpr const char* invinciblePassword = "ghostroll9";
constexpr const char* clearRecordPassword = "zerorecord3";

// Points well inside the corner regions and the middle of the screen, from the bottom-left corner.
const Vector2 topLeft{0.05f * Journey::width, 0.95f * Journey::height};
const Vector2 topRight{0.95f * Journey::width, 0.95f * Journey::height};
const Vector2 bottomLeft{0.05f * Journey::width, 0.05f * Journey::height};
const Vector2 bottomRight{0.95f * Journey::width, 0.05f * Journey::height};
const Vector2 middle{0.5f * Journey::width, 0.5f * Journey::height};
// On the band between the left and the centre column: no region at all.
const Vector2 betweenRegions{0.3f * Journey::width, 0.95f * Journey::height};

// The shipped unlock sequence: two taps top left, two bottom right, one top right, three bottom left.
const std::vector<Vector2> unlockSequence{topLeft,  topLeft,    bottomRight, bottomRight,
                                          topRight, bottomLeft, bottomLeft,  bottomLeft};

// Clicks at positions and not on named controls, so a tap lands on whatever lies there. The unlock
// sequence comes to eight taps.
void TapAll(Journey& journey, const std::vector<Vector2>& points) {
    for (const Vector2& point : points) journey.ClickAt(point);
}

// Taps the sequence and enters `password` in the dialog it opens.
void EnterCheat(Journey& journey, const char* password) {
    // Works wherever the taps are watched: the tests call it over the main menu and in the middle
    // of a run.
    TapAll(journey, unlockSequence);
    ASSERT_TRUE(journey.Shows(dialog)) << "the sequence opens the password dialog";
    // No click on the field comes first, so this also relies on the dialog giving it the focus
    // when it opens.
    journey.Type(password);
    journey.Click(okButton);
}

bool PopupSays(Journey& journey, const std::string& message) {
    // The text is compared along with the visibility because a popup from the cheat before may
    // still be up, and its message must not be taken for the new one.
    return journey.Until([&] { return journey.Shows(popup) && journey.Caption(popup) == message; }, 1.0);
}

// Can be called again in the same Journey once the game is back in the main menu.
void StartRun(Journey& journey) {
    ASSERT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    journey.Click("MainMenu/Panel/PlayButton");
    ASSERT_TRUE(journey.Until([&] { return journey.Reachable("DifficultyPanel/MediumButton"); }, 2));
    journey.Click("DifficultyPanel/MediumButton");
    ASSERT_TRUE(journey.Until([&] { return journey.Shows(hud); }, 3)) << "the run never started";
}

// Flies straight on until the crash, and back to the main menu from the game-over screen. Gives
// the record stored then: the run's distance, for a first run and one past the record.
float CrashAndReturn(Journey& journey) {
    // EXPECT and not ASSERT: gtest's fatal checks return without a value, which a function
    // returning float does not allow.
    EXPECT_TRUE(journey.UntilScreen("RestartMenu", 120)) << "the craft never crashed";
    // Read before leaving the game-over screen. A missing record becomes -1, which the caller can
    // tell from a real distance.
    const float distance = std::stof(journey.Stored(StorageKeys::recordDistanceKey).value_or("-1"));
    journey.Click("RestartMenu/Panel/MenuButton");
    EXPECT_TRUE(journey.UntilScreen("MainMenu", 5));
    return distance;
}

TEST(CheatMenuJourney, TheDialogTakesAPasswordOverTheMenuKeepsAWrongOneAndRunsTheDebuggerForTheRightOne) {
    Journey journey;
    ASSERT_TRUE(journey.UntilScreen("MainMenu"));
    journey.Wait(3.0);  // the ad service starts
    TapAll(journey, unlockSequence);
    ASSERT_TRUE(journey.Shows(dialog)) << "the sequence opens the password dialog";
    EXPECT_TRUE(journey.Reachable(okButton));
    EXPECT_TRUE(journey.Reachable(cancelButton));
    EXPECT_FALSE(journey.Reachable("MainMenu/Panel/PlayButton")) << "the dialog lies over the menu";

    // Seven characters that match no password, so the field must show seven asterisks and not the
    // text.
    journey.Type("letmein");
    EXPECT_EQ(journey.Caption(passwordField + std::string("/Text")), "*******") << "typed, masked";
    journey.Click(okButton);
    // The dialog gives no other sign of the mistake, and the next line makes sure that the command
    // did not run.
    EXPECT_TRUE(journey.Shows(dialog)) << "a wrong password keeps the dialog open";
    EXPECT_FALSE(journey.Shows(debuggerTitle));
    journey.Click(cancelButton);
    EXPECT_FALSE(journey.Shows(dialog)) << "cancel closes it";
    EXPECT_TRUE(journey.Reachable("MainMenu/Panel/PlayButton"));

    // The dialog was cancelled, so the whole sequence has to be tapped again.
    EnterCheat(journey, mediationPassword);
    EXPECT_FALSE(journey.Shows(dialog)) << "the right password closes the dialog";
    ASSERT_TRUE(journey.Until([&] { return journey.Shows(debuggerTitle); }, 1.0))
        << "the mediation debugger opens";
    EXPECT_EQ(journey.Caption(debuggerTitle), "Mediation Debugger");
    // Only part of the caption is looked for, so the rest of the state text may change freely.
    EXPECT_NE(journey.Caption("MediationDebugger/Panel/State").find("Initialised: yes"), std::string::npos);
    journey.Click("MediationDebugger/CloseButton");
    EXPECT_FALSE(journey.Shows(debuggerTitle));
    EXPECT_TRUE(journey.Reachable("MainMenu/Panel/PlayButton")) << "back to the menu";
}

TEST(CheatMenuJourney,
     InvincibilityCarriesTheCraftThroughObstaclesUntilItIsSwitchedOffAndTheRecordCanBeCleared) {
    Journey journey;
    StartRun(journey);
    const float firstCrash = CrashAndReturn(journey);
    // The limit for the invincible run is worked out from this distance, so a missing or zero one
    // ends the test here.
    ASSERT_GT(firstCrash, 0.0f);
    EXPECT_TRUE(journey.StoredObscuredInt(StorageKeys::highScoreKey).has_value());

    // Clearing the record also prepares the last check: the next record stored can only come from
    // the second run.
    EnterCheat(journey, clearRecordPassword);
    EXPECT_TRUE(PopupSays(journey, "RECORD CLEARED"));
    EXPECT_FALSE(journey.Stored(StorageKeys::recordDistanceKey).has_value())
        << "the record is gone from the store";
    // The high score is kept under a key of its own and has to go as well; it was seen to exist
    // before the clearing.
    EXPECT_FALSE(journey.StoredObscuredInt(StorageKeys::highScoreKey).has_value());

    EnterCheat(journey, invinciblePassword);
    EXPECT_TRUE(PopupSays(journey, "INVINCIBLE ON"));
    StartRun(journey);
    // Flying straight on crashed the first run; now the craft flies far past that.
    EXPECT_TRUE(
        journey.Until([&] { return journey.DistanceShown().value_or(0) > 3 * firstCrash + 500; }, 120))
        << "the invincible craft crashed";
    EXPECT_TRUE(journey.Shows(hud));

    // The same password switches the cheat off again, and is entered while the craft is still
    // flying.
    EnterCheat(journey, invinciblePassword);
    EXPECT_TRUE(PopupSays(journey, "INVINCIBLE OFF"));
    const float secondCrash = CrashAndReturn(journey);
    // CrashAndReturn gives the record, which was cleared before this run, so this is the distance
    // of the second run and must lie beyond the limit already passed.
    EXPECT_GT(secondCrash, 3 * firstCrash + 500) << "the run went on from where it was";
}

// The back key cancels the dialog and reaches nothing under it: not the menu's quit, not the pause
// menu's resume. Then it does what it does there.
TEST(CheatMenuJourney, TheBackKeyCancelsTheDialogFirstOverTheMenuAndOverThePauseMenu) {
    Journey journey;
    StartRun(journey);
    journey.Wait(1.0);
    journey.Press(Engine::Key::Escape);
    ASSERT_TRUE(journey.UntilScreen("PauseMenu", 1));
    TapAll(journey, unlockSequence);
    ASSERT_TRUE(journey.Shows(dialog)) << "the sequence opens the dialog over the pause menu";
    journey.Press(Engine::Key::Escape);
    EXPECT_FALSE(journey.Shows(dialog)) << "back cancels the dialog";
    // A resume would take a moment to show, so the screen and the counter are checked after a
    // wait.
    journey.Wait(1.0);
    EXPECT_EQ(journey.Screen(), "PauseMenu") << "and does not resume the run under it";
    EXPECT_FALSE(journey.Shows("Canvas/HUD/Counter"));

    journey.Click("PauseMenu/Panel/QuitButton");
    ASSERT_TRUE(journey.UntilScreen("MainMenu", 3));
    // Tapped afresh over the main menu, where a key slipping through would quit the game and not
    // resume a run.
    TapAll(journey, unlockSequence);
    ASSERT_TRUE(journey.Shows(dialog)) << "the sequence opens the dialog over the main menu";
    journey.Press(Engine::Key::Escape);
    EXPECT_FALSE(journey.Shows(dialog)) << "back cancels the dialog";
    EXPECT_FALSE(journey.Quitted()) << "and does not quit the game under it";
    // The second press shows that the key works here, so the check before it did not pass merely
    // because the key was dead.
    journey.Press(Engine::Key::Escape);
    EXPECT_TRUE(journey.Quitted()) << "with the dialog gone, back in the main menu closes the game";
}

TEST(CheatMenuJourney, UnderTheDialogTheKeysReachNothingOfTheMenu) {
    Journey journey;
    ASSERT_TRUE(journey.UntilScreen("MainMenu"));
    // The caption of the play button stands for the language, as its text changes with it.
    const std::string play = journey.Caption("MainMenu/Panel/PlayButton/Text");
    // Both settings are kept as optionals, so one that was not stored before must still be absent
    // afterwards.
    const auto sound = journey.Stored(StorageKeys::soundToggleKey);
    const auto steering = journey.StoredObscuredInt(StorageKeys::controlsKey);
    TapAll(journey, unlockSequence);
    ASSERT_TRUE(journey.Shows(dialog));
    // Every key that moves or uses the focus, as a keyboard or gamepad player would try them.
    for (Engine::Key key : {Engine::Key::Tab, Engine::Key::Tab, Engine::Key::DownArrow, Engine::Key::Return,
                            Engine::Key::Tab, Engine::Key::RightArrow, Engine::Key::Space, Engine::Key::Tab,
                            Engine::Key::LeftArrow, Engine::Key::Return}) {
        journey.Press(key);
    }
    // Time for a panel opened by one of the keys to appear.
    journey.Wait(1.0);
    EXPECT_EQ(journey.Caption("MainMenu/Panel/PlayButton/Text"), play) << "the language stayed";
    EXPECT_EQ(journey.Stored(StorageKeys::soundToggleKey), sound) << "the sound stayed";
    EXPECT_EQ(journey.StoredObscuredInt(StorageKeys::controlsKey), steering) << "the steering stayed";
    // These are the panels that buttons of the menu open, so one of them showing would mean that a
    // key had pressed its button.
    EXPECT_FALSE(journey.Shows("Canvas/DifficultyPanel"));
    EXPECT_FALSE(journey.Shows("Canvas/SettingsPanel"));
    EXPECT_FALSE(journey.Shows("Canvas/LeaderboardPanel"));
    EXPECT_EQ(journey.Screen(), "MainMenu");
}

// A faulty attempt at the sequence, with the words that name it in a failure.
struct WrongTaps {
    const char* what;
    std::vector<Vector2> taps;
};

TEST(CheatMenuJourney, AWrongTapStartsTheSequenceAgainAndIsNotCountedItself) {
    // No case has a tap top left after its wrong one, so the rest cannot complete a new try. In
    // most of them the remaining taps would finish the sequence if the wrong one were simply
    // ignored, which is what tells a restart from a skip.
    const WrongTaps cases[] = {
        {"a tap between the regions",
         {topLeft, topLeft, betweenRegions, bottomRight, bottomRight, topRight, bottomLeft, bottomLeft,
          bottomLeft}},
        {"a tap in the middle",
         {topLeft, topLeft, bottomRight, bottomRight, topRight, middle, bottomLeft, bottomLeft, bottomLeft}},
        {"a step cut short",
         {topLeft, bottomRight, bottomRight, topRight, bottomLeft, bottomLeft, bottomLeft}},
        {"another region",
         {topLeft, topLeft, topRight, bottomRight, bottomRight, topRight, bottomLeft, bottomLeft,
          bottomLeft}},
        // The third tap top left fails the second step and does not count as the first of a new try.
        {"one tap too many",
         {topLeft, topLeft, topLeft, bottomRight, bottomRight, topRight, bottomLeft, bottomLeft, bottomLeft}},
    };
    // One Journey serves all the cases, so whatever progress a case leaves behind is carried into
    // what follows.
    Journey journey;
    ASSERT_TRUE(journey.UntilScreen("MainMenu"));
    for (const WrongTaps& c : cases) {
        TapAll(journey, c.taps);
        EXPECT_FALSE(journey.Shows(dialog)) << c.what;
        // Played with no pause after the faulty attempt: it opens the dialog only if that attempt
        // left the sequence at its very beginning.
        TapAll(journey, unlockSequence);
        EXPECT_TRUE(journey.Shows(dialog)) << c.what << ": the whole sequence right after opens it";
        // An open dialog would make the next case fail at once. The check is repeated because
        // EXPECT goes on after a failure, and there would then be no button to click.
        if (journey.Shows(dialog)) journey.Click(cancelButton);
    }
}

TEST(CheatMenuJourney, APlayersTapsNeverOpenIt) {
    Journey journey{{"android"}};  // touch steering: the finger goes down all over the screen
    // Called after each stage of play, with the words that say which stage opened the dialog.
    const auto neverOpened = [&](const char* when) { EXPECT_FALSE(journey.Shows(dialog)) << when; };
    ASSERT_TRUE(journey.UntilScreen("MainMenu"));
    journey.Tap("MainMenu/Panel/PlayButton");
    ASSERT_TRUE(journey.Until([&] { return journey.Reachable("DifficultyPanel/MediumButton"); }, 2));
    journey.Tap("DifficultyPanel/MediumButton");
    ASSERT_TRUE(journey.Until([&] { return journey.Shows(hud); }, 3));
    // Thumbs at the bottom corners and halfway up each side, left and right by turns.
    const Vector2 steering[] = {bottomLeft,
                                bottomRight,
                                {0.1f * Journey::width, 0.5f * Journey::height},
                                {0.9f * Journey::width, 0.5f * Journey::height}};
    // Up to six rounds of the four points, ending early if the craft crashes. Two of them are
    // corners used by the sequence, but none is its first, top left.
    for (int i = 0; i < 24 && journey.Shows(hud); ++i) {
        journey.Touch(steering[i % 4], 0.15);
        neverOpened("while steering");
    }
    // The run may have crashed by now, which is no failure here, so pausing is tried only while
    // the button can be reached.
    if (journey.Reachable("Canvas/HUD/PauseButton")) {
        journey.Tap("Canvas/HUD/PauseButton");
        ASSERT_TRUE(journey.UntilScreen("PauseMenu", 2));
        journey.Tap("PauseMenu/Panel/ResumeButton");
        neverOpened("pausing and resuming");
    }
    // Reached whether the craft crashed during the steering or flies on by itself after the
    // resume.
    ASSERT_TRUE(journey.UntilScreen("RestartMenu", 120)) << "the craft never crashed";
    journey.Tap("RestartMenu/Panel/MenuButton");
    ASSERT_TRUE(journey.UntilScreen("MainMenu", 5));
    neverOpened("back in the menus");
}

}  // namespace
