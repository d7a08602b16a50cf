/*
 * Checks the text a share popup shows for each way a browser share can end. An outcome is built
 * from how the picture left, the picture's name and whether the text was copied; its lines and its
 * title are then compared with the wording in the game's own language tables. Changing that
 * wording in the tables therefore means changing it here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sdk/localization/Localization.h"
#include "sdk/share/BrowserShareOutcome.h"

namespace Platform {
namespace {

class BrowserShareOutcomeTest : public testing::Test {
protected:
    void SetUp() override {
        Localization::LoadTables(std::filesystem::path(SPIRALRUN_SOURCE_DIR) / "assets" / "i18n");
        // An ASSERT in SetUp keeps the test body from running when the tables cannot be found.
        ASSERT_TRUE(Localization::CurrentLanguageCode("en"));
    }
    // The tables are shared by the whole process, so they are unloaded for the tests that follow.
    void TearDown() override { Localization::Unload(); }
};

struct Case {
    const char* name;
    BrowserShareOutcome::Way way;
    const char* pictureName;
    bool textCopied;
    const char* title;
    std::vector<std::string> lines;
};

// The popup says only what happened: nothing of a picture kept in the browser's storage, and nothing
// at all when the player closed the system's sheet.
TEST_F(BrowserShareOutcomeTest, ThePopupSaysWhatBecameOfThePictureAndTheText) {
    using Way = BrowserShareOutcome::Way;
    // An empty picture name stands for a picture that could not be made. The picture line comes
    // before the clipboard line.
    const std::vector<Case> cases = {
        {"sent", Way::SentToApp, "spiralrun-1.png", false, "SHARED", {"Sent to the app you chose"}},
        {"closed", Way::Cancelled, "spiralrun-1.png", false, "", {}},
        {"downloaded and copied",
         Way::Downloaded,
         "spiralrun-20270104-101500.png",
         true,
         "READY TO SHARE",
         {"The picture went to your downloads as spiralrun-20270104-101500.png",
          "The share text is on the clipboard"}},
        {"downloaded, clipboard refused",
         Way::Downloaded,
         "spiralrun-2.png",
         false,
         "READY TO SHARE",
         {"The picture went to your downloads as spiralrun-2.png",
          "The share text could not be put on the clipboard"}},
        {"no picture",
         Way::Downloaded,
         "",
         true,
         "READY TO SHARE",
         {"The game could not make the picture", "The share text is on the clipboard"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BrowserShareOutcome outcome{c.way, c.pictureName, c.textCopied};
        EXPECT_EQ(outcome.Lines(), c.lines);
        // With no lines to show, the closed sheet has no title to check.
        if (!c.lines.empty()) {
            EXPECT_EQ(Localization::GetTranslation(outcome.TitleTerm()), c.title);
        }
    }
}

TEST_F(BrowserShareOutcomeTest, ThePopupSpeaksThePlayersLanguage) {
    ASSERT_TRUE(Localization::CurrentLanguageCode("de"));
    // Takes the same path as the "downloaded and copied" case, so only the language differs.
    const BrowserShareOutcome outcome{BrowserShareOutcome::Way::Downloaded, "spiralrun-3.png", true};
    EXPECT_EQ(outcome.Lines(),
              (std::vector<std::string>{"Das Bild liegt in deinen Downloads als spiralrun-3.png",
                                        "Der Text zum Teilen liegt in der Zwischenablage"}));
}

}  // namespace
}  // namespace Platform
