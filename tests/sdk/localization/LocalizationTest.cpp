/*
 * Checks how language tables are loaded from a folder of JSON files, how a language is chosen and
 * remembered, and how a term becomes display text. Each test starts from three small tables and
 * its own preference store, calls the static Localization functions, and compares their results
 * with the captured log. The tables, the current language, the event handlers and the store are
 * shared by the whole process, so setup and teardown have to open and clear them around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/system/Prefs.h"
#include "sdk/localization/Localization.h"
#include "tests/support/TempFolder.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;
using Engine::LogLevel;
using Engine::Prefs;

// A folder of term tables and a store file of its own per test.
class LocalizationTest : public testing::Test {
protected:
    // The store has to be open before Load, which reads the saved language from it. The tables are
    // only written here; each test loads them itself, so it can first add files or store a
    // language.
    void SetUp() override {
        fs::create_directories(folder / "i18n");
        Prefs::Open(folder / "prefs.db");
        Write("en.json", R"({"code": "en", "name": "English",
            "terms": {"Menu/Play": "PLAY", "Menu/Back": "BACK", "Hud/Record": "RECORD {[DISTANCE]}"}})");
        // Leaves out "Menu/Back", which the fallback test needs.
        Write("de.json", R"({"code": "de", "name": "Deutsch",
            "terms": {"Menu/Play": "SPIELEN", "Hud/Record": "REKORD {[DISTANCE]}"}})");
        // Has no "name", so its code must stand in for it, and is the only table marked
        // right-to-left.
        Write("he.json", R"({"code": "he", "rightToLeft": true,
            "terms": {"Menu/Play": "abc (x) 3.25", "Menu/Back": "back"}})");
    }
    // Handlers added by a test capture its local variables by reference, so they must be gone
    // before another test raises the event. The store is closed while its folder still exists,
    // since members are destroyed after TearDown.
    void TearDown() override {
        Localization::OnLocalizeEvent().Clear();
        Prefs::Close();
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // any load.
        std::ofstream(folder / "i18n" / name) << text;
    }
    void Load() { Localization::LoadTables(folder / "i18n"); }
    // A new launch: the store read back from disk, the tables read again.
    void Relaunch() {
        // Closing and reopening drops what the store held in memory, so a choice that was never
        // written to disk would be lost here.
        Prefs::Close();
        Prefs::Open(folder / "prefs.db");
        Load();
    }

    Testing::TempFolder folder{"localization"};
    // Created with the fixture, before SetUp, so it also catches lines logged while the store
    // opens.
    Engine::LogCapture log;
};

TEST_F(LocalizationTest, AFreshInstallSpeaksTheDefaultLanguage) {
    Load();
    EXPECT_EQ(Localization::CurrentLanguageCode(), "en");
    // In order of code, not in the order in which the files were written (en, de, he).
    EXPECT_EQ(Localization::LanguageCodes(), (std::vector<std::string>{"de", "en", "he"}));
    EXPECT_EQ(Localization::GetTranslation("Menu/Play"), "PLAY");
    EXPECT_EQ(Localization::LanguageName("de"), "Deutsch");
    EXPECT_EQ(Localization::LanguageName("he"), "he") << "a table without a name is named by its code";
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(LocalizationTest, SwitchingLanguageTranslatesRaisesOnceAndSurvivesARelaunch) {
    Load();
    int raised = 0;
    std::string seenInHandler;
    // Reads a translation inside the handler, which shows that the language has already changed
    // when the event is raised.
    Localization::OnLocalizeEvent().Add([&] {
        ++raised;
        seenInHandler = Localization::GetTranslation("Menu/Play");
    });

    EXPECT_TRUE(Localization::CurrentLanguageCode("de"));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(seenInHandler, "SPIELEN") << "handlers see the new language";
    // Choosing the current language again still reports success; only the event is left out.
    EXPECT_TRUE(Localization::CurrentLanguageCode("de"));
    EXPECT_EQ(raised, 1) << "choosing the current language again is no change";

    Relaunch();
    EXPECT_EQ(Localization::CurrentLanguageCode(), "de") << "the choice is saved, not only kept in memory";
    EXPECT_EQ(Localization::GetTranslation("Menu/Play"), "SPIELEN");
}

TEST_F(LocalizationTest, AnUnknownLanguageIsRefusedWithoutEventOrStoredValue) {
    Load();
    int raised = 0;
    Localization::OnLocalizeEvent().Add([&] { ++raised; });
    // A refusal returns false and logs an error, and the store gets no key at all, not even one
    // for the default language.
    EXPECT_FALSE(Localization::CurrentLanguageCode("xx"));
    EXPECT_EQ(Localization::CurrentLanguageCode(), "en");
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(Prefs::HasKey(Localization::languageCodeKey));
    EXPECT_EQ(log.Count(LogLevel::Error, "no language table for 'xx'"), 1);
}

TEST_F(LocalizationTest, AStoredLanguageWhoseTableIsGoneFallsBackToTheDefault) {
    // Set before Load, because loading is when the stored code is matched against the tables.
    Prefs::SetString(Localization::languageCodeKey, "pt");
    Load();
    EXPECT_EQ(Localization::CurrentLanguageCode(), "en");
    EXPECT_EQ(log.Count(LogLevel::Warning, "stored language 'pt' has no table"), 1);
    EXPECT_EQ(Prefs::GetString(Localization::languageCodeKey), "pt")
        << "the stored choice is not overwritten";
}

TEST_F(LocalizationTest, MissingTermsFallBackToTheDefaultLanguageThenToTheTerm) {
    Load();
    ASSERT_TRUE(Localization::CurrentLanguageCode("de"));
    struct Case {
        const char* term;
        const char* expected;
        const char* warning;
    };
    for (const Case& c :
         {Case{"Menu/Back", "BACK", "term 'Menu/Back' is missing in 'de'; showing 'en'"},
          Case{"Menu/Nowhere", "Menu/Nowhere", "term 'Menu/Nowhere' is missing in 'de'; showing the term"}}) {
        // Each case must produce its own warning, so lines from the case before are dropped.
        log.Clear();
        EXPECT_EQ(Localization::GetTranslation(c.term), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1) << c.term;
    }
}

TEST_F(LocalizationTest, ParametersAreFilledOnlyWhenAsked) {
    Load();
    const Localization::Parameters distance{{"DISTANCE", "120.5m"}};
    TranslationOptions plain;
    plain.applyParameters = false;
    EXPECT_EQ(Localization::GetTranslation("Hud/Record", distance), "RECORD 120.5m");
    EXPECT_EQ(Localization::GetTranslation("Hud/Record", distance, plain), "RECORD {[DISTANCE]}");
    // The parameters of the earlier calls must not linger, so without any the placeholder stays in
    // the text.
    EXPECT_EQ(Localization::GetTranslation("Hud/Record"), "RECORD {[DISTANCE]}")
        << "a value goes with its translation only, never into the next one";
    ASSERT_TRUE(Localization::CurrentLanguageCode("de"));
    EXPECT_EQ(Localization::GetTranslation("Hud/Record", distance), "REKORD 120.5m");
}

TEST_F(LocalizationTest, RightToLeftFixingAppliesOnlyToRightToLeftTablesAndWhenAsked) {
    Load();
    TranslationOptions unfixed;
    unfixed.fixForRightToLeft = false;
    TranslationOptions numbersReversed;
    numbersReversed.ignoreNumbersInRightToLeft = false;

    EXPECT_EQ(Localization::GetTranslation("Menu/Play"), "PLAY") << "left-to-right text is never reversed";
    ASSERT_TRUE(Localization::CurrentLanguageCode("he"));
    // Reversing "abc (x) 3.25" character by character gives "52.3 )x( cba". Brackets are then
    // mirrored so that they still enclose the x, and the number is turned back to 3.25. With
    // numbersReversed that last part is left out, which gives 52.3.
    EXPECT_EQ(Localization::GetTranslation("Menu/Play"), "3.25 (x) cba");
    EXPECT_EQ(Localization::GetTranslation("Menu/Play", numbersReversed), "52.3 (x) cba");
    EXPECT_EQ(Localization::GetTranslation("Menu/Play", unfixed), "abc (x) 3.25");
}

TEST_F(LocalizationTest, BrokenTablesAreLoggedWithTheirFileAndSkipped) {
    struct Case {
        const char* file;
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"broken.json", "{\"code\": \"fr\", ", "is not a JSON object"},
        {"nocode.json", R"({"terms": {}})", "has no \"code\" text"},
        {"noterms.json", R"({"code": "es"})", "has no \"terms\" object"},
        {"badterm.json", R"({"code": "pt", "terms": {"Menu/Play": 3}})",
         "term \"Menu/Play\" whose translation is not text"},
        {"badrtl.json", R"({"code": "ar", "rightToLeft": "yes", "terms": {}})",
         "\"rightToLeft\" that is not true or false"},
        {"repeat.json", R"({"code": "de", "terms": {"Menu/Play": "NOCHMAL"}})", "repeats the code 'de'"},
    };
    // These files lie beside the three good tables from SetUp, so the test also shows that a bad
    // file does not stop the others from loading.
    for (const Case& c : cases) Write(c.file, c.text);
    Load();
    for (const Case& c : cases) {
        // Exactly one error per file, found by its file name and then by its reason, so a table
        // with a fault is neither passed over in silence nor reported twice.
        EXPECT_EQ(log.Count(LogLevel::Error, c.file), 1) << c.file;
        EXPECT_EQ(log.Count(LogLevel::Error, c.reason), 1) << c.file;
    }
    // One faulty entry drops the whole table: "pt" is missing because of a single number among its
    // terms, and "ar" because of its flag.
    EXPECT_EQ(Localization::LanguageCodes(), (std::vector<std::string>{"de", "en", "he"}));
    ASSERT_TRUE(Localization::CurrentLanguageCode("de"));
    EXPECT_EQ(Localization::GetTranslation("Menu/Play"), "SPIELEN") << "the first table of a code wins";
}

TEST_F(LocalizationTest, AFolderWithoutTablesIsLoggedAndKeepsTheDefaultCode) {
    Localization::LoadTables(folder / "missing");
    EXPECT_EQ(log.Count(LogLevel::Error, "no language tables in"), 1);
    EXPECT_EQ(Localization::CurrentLanguageCode(), "en");
    // With no tables even the default language has no text, so the lookup ends at its last resort,
    // the term itself.
    EXPECT_EQ(Localization::GetTranslation("Menu/Play"), "Menu/Play");
}

}  // namespace
}  // namespace Platform
