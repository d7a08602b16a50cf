/*
 * Checks that the main menu's theme, language and sound buttons take effect, are written to the
 * store and survive a restart. Each test clicks a button, compares what can be seen or heard with
 * the stored preference, then restarts the same Journey and looks again. The theme is read from
 * the colours in a screenshot, so the theme test first waits for the tube to show the new lines.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/render/Texture2D.h"
#include "tests/app/ScreenRegions.h"
#include "tests/journeys/Journey.h"

namespace {

using Journeys::Journey;
using Testing::ShareOfLit;
using Testing::themeLines;

constexpr const char* themeButton = "MainMenu/Panel/ThemeButton";
constexpr const char* languageButton = "MainMenu/Panel/LanguageButton";
constexpr const char* soundToggle = "MainMenu/Panel/SoundToggle";

// The tube beside the main menu's panel, where its lines show the theme.
const Testing::Region besideTheMenu{0, 0, 90, 360};

// The theme whose lines make most of the lit tube beside the menu, or -1 when none does.
int ThemeShown(Journey& journey, const std::string& shot) {
    // The themes are tried in index order, and one must cover more than half of the lit area, so a
    // few stray lines do not decide. A missing screenshot also gives -1, which matches no expected
    // theme.
    const auto picture = journey.Screenshot(shot);
    if (!picture) return -1;
    for (int theme = 0; theme < static_cast<int>(themeLines.size()); ++theme) {
        if (ShareOfLit(*picture, besideTheMenu, themeLines[static_cast<std::size_t>(theme)]) > 0.5f)
            return theme;
    }
    return -1;
}

// Returns the journey it was given, so that a wait can be chained to the call. Because it returns
// a value it uses EXPECT, and the test goes on after a failure.
Journey& AtTheMainMenu(Journey& journey) {
    EXPECT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    return journey;
}

TEST(MainMenuJourney, ThemeCyclesThroughAllFourAndIsKeptAcrossARestart) {
    Journey journey;
    AtTheMainMenu(journey).Wait(1.0);
    EXPECT_EQ(ThemeShown(journey, "theme-first-launch"), 1) << "a first launch wears the hex core";
    std::string icon = journey.Picture(themeButton);
    // Starting from theme 1, four clicks go once round through 0 and back to 1. The fifth leaves
    // theme 2, which differs from the first launch, so the check after the restart cannot pass on
    // the default.
    for (const int expected : {2, 3, 0, 1, 2}) {
        journey.Click(themeButton);
        journey.Wait(2.5);  // the pieces already in the tube scroll past
        EXPECT_EQ(ThemeShown(journey, "theme-" + std::to_string(expected)), expected);
        EXPECT_EQ(journey.Stored("currentThemeKey"), std::to_string(expected));
        EXPECT_NE(journey.Picture(themeButton), icon) << "the button shows the new theme's picture";
        // Each picture is compared with the one before it, so every click has to change the
        // button.
        icon = journey.Picture(themeButton);
    }
    EXPECT_TRUE(journey.Stored("hasSwitchedTheme").has_value());
    journey.Restart();
    AtTheMainMenu(journey).Wait(1.0);
    EXPECT_EQ(ThemeShown(journey, "theme-after-restart"), 2) << "the chosen theme outlives the launch";
}

// Pairs the code expected in the store with the play button's caption in that language.
struct LanguageCase {
    const char* code;
    const char* play;
};

TEST(MainMenuJourney, LanguageCyclesThroughAllFiveWithTheCaptionsAndIsKeptAcrossARestart) {
    Journey journey;
    AtTheMainMenu(journey);
    EXPECT_EQ(journey.Caption("MainMenu/Panel/PlayButton"), "PLAY");
    // A first launch is in English, so the first click gives German and the fifth closes the
    // circle at English.
    const std::array<LanguageCase, 5> cycle{
        {{"de", "SPIELEN"}, {"es", "JUGAR"}, {"fr", "JOUER"}, {"pt", "JOGAR"}, {"en", "PLAY"}}};
    std::string flag = journey.Picture(languageButton);
    for (const LanguageCase& language : cycle) {
        journey.Click(languageButton);
        journey.Wait(0.3);
        EXPECT_EQ(journey.Caption("MainMenu/Panel/PlayButton"), language.play) << language.code;
        EXPECT_NE(journey.Picture(languageButton), flag) << language.code << " shows its own flag";
        flag = journey.Picture(languageButton);
        EXPECT_EQ(journey.Stored("Localization.LanguageCode"), language.code);
    }
    // Moves off English, the first-launch language, so that the restart shows a stored choice and
    // not the default.
    journey.Click(languageButton);  // German again
    journey.Restart();
    AtTheMainMenu(journey);
    EXPECT_EQ(journey.Caption("MainMenu/Panel/PlayButton"), "SPIELEN") << "the language outlives the launch";
}

TEST(MainMenuJourney, SoundOffSilencesAndIsStoredOnSoundsAgainAndBothOutliveARestart) {
    Journey journey;
    AtTheMainMenu(journey).Wait(0.5);
    EXPECT_TRUE(journey.Audible()) << "the menu music plays";
    journey.Click(soundToggle);
    journey.Wait(0.5);
    EXPECT_FALSE(journey.Audible()) << "sound off is silent";
    EXPECT_EQ(journey.Stored("SoundToggleKey"), "0");
    journey.Restart();
    AtTheMainMenu(journey).Wait(0.5);
    EXPECT_FALSE(journey.Audible()) << "sound stays off after a restart";
    journey.Click(soundToggle);
    journey.Wait(0.5);
    EXPECT_TRUE(journey.Audible()) << "sound on plays again";
    EXPECT_EQ(journey.Stored("SoundToggleKey"), "1");
    // Sound on is now an explicitly stored "1", so this restart covers a different case from a
    // first launch.
    journey.Restart();
    AtTheMainMenu(journey).Wait(0.5);
    EXPECT_TRUE(journey.Audible()) << "sound stays on after a restart";
}

}  // namespace
