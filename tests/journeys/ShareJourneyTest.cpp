/*
 * Plays the real game from its main menu, presses the share button and checks what the player ends
 * up with: a picture file, text on the clipboard and a popup describing both. Each test begins
 * with a Journey of its own and waits for the main menu before doing anything else. What the popup
 * says is compared with the files on disk and with the error log, for shares that work and for
 * shares whose picture cannot be kept. The last test goes past the button and hands damaged files
 * straight to the platform's share sheet.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/render/Texture2D.h"
#include "sdk/PlatformServices.h"
#include "sdk/localization/Localization.h"
#include "tests/journeys/Journey.h"

namespace {

using Journeys::Journey;

constexpr const char* shareButton = "MainMenu/Panel/ShareButton";
constexpr const char* popup = "SharePopup/Panel";
constexpr const char* shareText =
    "I have been playing geometry defying #Spiralrun. You can play it too for free ";

// The error_code overload turns a missing folder, or a plain file in its place, into an empty list
// instead of an exception. Directory order is unspecified, so callers take element 0 only after
// checking that there is exactly one.
std::vector<std::filesystem::path> Shares(const Journey& journey) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(journey.DataFolder() / "shares", error))
        found.push_back(entry.path());
    return found;
}

// The string is filled with zero bytes first, so a short or unreadable file still gives `bytes`
// characters and fails the comparison instead of shortening it.
std::string Head(const std::filesystem::path& file, std::size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    std::string head(bytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(bytes));
    return head;
}

// A failed ASSERT here leaves only this helper, and the test that called it runs on. The wait is
// for a popup that shows, so one still open from an earlier share would satisfy it at once:
// callers wait for the old one to go first.
void Share(Journey& journey) {
    journey.Click(shareButton);
    ASSERT_TRUE(journey.Until([&] { return journey.Shows(popup); }, 2)) << "SHARE says nothing";
}

TEST(ShareJourney, SharingKeepsThePictureCopiesTheTextAndSaysBothInThePlayersLanguage) {
    Journey journey;
    ASSERT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    journey.Wait(1.0);  // the remote settings with the share link are in
    Share(journey);
    const auto kept = Shares(journey);
    ASSERT_EQ(kept.size(), 1u) << "one picture under shares/";
    // regex_match needs the whole name to fit: eight digits, six digits and nothing after .png, as
    // in spiralrun-20240310-120000.png.
    EXPECT_TRUE(std::regex_match(kept[0].filename().string(), std::regex(R"(spiralrun-\d{8}-\d{6}\.png)")))
        << kept[0];
    // The first four bytes of the PNG signature. The hex escape ends at P, which is no hex digit,
    // so the literal is 0x89, P, N, G.
    EXPECT_EQ(Head(kept[0], 4), "\x89PNG");
    EXPECT_TRUE(journey.Clipboard().starts_with(shareText)) << journey.Clipboard();
    EXPECT_EQ(journey.Caption(std::string(popup) + "/Line1"), "Picture kept in " + kept[0].string());
    EXPECT_EQ(journey.Caption(std::string(popup) + "/Line2"), "The share text is on the clipboard");
    (void)journey.Screenshot("share-popup");
    std::ifstream events(journey.DataFolder() / "analytics-engine.jsonl");
    const std::string logged{std::istreambuf_iterator<char>(events), std::istreambuf_iterator<char>()};
    // The match is on exact text, so key order and spacing count. It stops after the event name,
    // which lets further fields follow.
    EXPECT_NE(logged.find(R"({"data":{"platform":"Linux"},"event":"Shared")"), std::string::npos) << logged;
    journey.Click(std::string(popup) + "/OkButton");
    ASSERT_TRUE(journey.Until([&] { return !journey.Shows(popup); }, 1)) << "OK closes the popup";

    // A second share within the second gets a name of its own; the back key closes the popup alone.
    Share(journey);
    // A second picture saved under the first one's name would overwrite it and leave the count at
    // 1.
    EXPECT_EQ(Shares(journey).size(), 2u);
    journey.Press(Engine::Key::Escape);
    ASSERT_TRUE(journey.Until([&] { return !journey.Shows(popup); }, 1)) << "Escape closes the popup";
    EXPECT_FALSE(journey.Quitted()) << "the back key went on to the main menu and quit the game";
    EXPECT_EQ(journey.Screen(), "MainMenu");

    journey.Click("MainMenu/Panel/LanguageButton");
    journey.Wait(0.5);
    ASSERT_NE(Platform::Localization::CurrentLanguageCode(), "en");
    Share(journey);
    EXPECT_EQ(journey.Caption(std::string(popup) + "/Line2"),
              Platform::Localization::GetTranslation("Share/TextCopied"));
    // Had the lookup fallen back to English, the comparison above would still hold, with English
    // on both sides; this one would not.
    EXPECT_NE(journey.Caption(std::string(popup) + "/Line2"), "The share text is on the clipboard");
    // Until gives false when its time runs out, so the popup must last through the first 5 and
    // then go within the next 4.
    EXPECT_FALSE(journey.Until([&] { return !journey.Shows(popup); }, 5)) << "shown long enough to read";
    EXPECT_TRUE(journey.Until([&] { return !journey.Shows(popup); }, 4)) << "and then it goes by itself";
}

TEST(ShareJourney, AFolderThatCannotTakeThePictureIsOnePopupLineAndOneLogLine) {
    Journey journey;
    ASSERT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // share. No folder can be made under a name a file already has.
    std::ofstream(journey.DataFolder() / "shares") << "a file where the folder should be";
    Engine::LogCapture log;
    Share(journey);
    EXPECT_EQ(journey.Caption(std::string(popup) + "/Line1"),
              "The picture could not be kept in " + (journey.DataFolder() / "shares").string());
    EXPECT_EQ(journey.Caption(std::string(popup) + "/Line2"), "The share text is on the clipboard");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "share: cannot keep the picture"), 1);
    EXPECT_TRUE(journey.Clipboard().starts_with(shareText)) << "the text goes anyway";
    EXPECT_FALSE(journey.Quitted());
}

// A failed SHARE of an older build on a full disk left an empty picture where the game keeps its
// share picture: the next SHARE writes it again, and keeps a whole one.
TEST(ShareJourney, AnEmptyPictureLeftByAFailedShareIsNeverKept) {
    Journey journey;
    ASSERT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    Share(journey);
    ASSERT_EQ(Shares(journey).size(), 1u);
    // With the first copy gone, the single file found after the second share can only be the new
    // one.
    std::filesystem::remove(Shares(journey)[0]);
    journey.Click(std::string(popup) + "/OkButton");
    std::vector<std::filesystem::path> pictures;
    // This listing does not descend into subfolders, so pictures under shares/ are not counted.
    for (const auto& entry : std::filesystem::directory_iterator(journey.DataFolder()))
        if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    ASSERT_EQ(pictures.size(), 1u) << "the game's own share picture";
    std::ofstream(pictures[0], std::ios::trunc).flush();
    ASSERT_EQ(std::filesystem::file_size(pictures[0]), 0u);

    ASSERT_TRUE(journey.Until([&] { return !journey.Shows(popup); }, 1));
    Share(journey);
    const auto kept = Shares(journey);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Engine::Texture2D::CheckPngFile(kept[0]), "") << "a whole picture is kept";
    EXPECT_EQ(journey.Caption(std::string(popup) + "/Line1"), "Picture kept in " + kept[0].string());
    EXPECT_EQ(Engine::Texture2D::CheckPngFile(pictures[0]), "") << "and the game's own is whole again";
}

// What the share sheet is handed is checked before the popup calls it kept: a copy that is no whole
// picture is removed, and the popup and the log say so once.
TEST(ShareJourney, APictureThatIsNoWholePngIsNotCalledKept) {
    Journey journey;
    ASSERT_TRUE(journey.UntilScreen("MainMenu")) << "the main menu never came up";
    std::vector<std::uint8_t> whole = std::make_shared<Engine::Texture2D>(8, 8)->EncodeToPNG();
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Half of a real encoding still begins with the PNG signature, so looking at the first bytes
    // alone would let the second case through.
    const Case cases[] = {
        {"empty", ""},
        {"cut short",
         std::string(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2))},
        {"not a picture", "not a picture at all, though long enough to be one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path handed = journey.DataFolder() / "handed.png";
        std::ofstream(handed, std::ios::binary | std::ios::trunc) << c.bytes;
        // A new capture for each case, so every damaged file has to log its own line.
        Engine::LogCapture log;
        Platform::PlatformServices::ShareSheet().Share({"Infinite Spiralrun 3D", "text", {handed}});
        EXPECT_EQ(journey.Caption(std::string(popup) + "/Line1"),
                  "The picture could not be kept in " + (journey.DataFolder() / "shares").string());
        EXPECT_TRUE(Shares(journey).empty()) << "no partial picture left behind";
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "share: cannot keep the picture"), 1);
    }
}

}  // namespace
