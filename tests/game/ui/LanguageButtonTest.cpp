/*
 * Exercises a button that cycles through languages, together with texts that translate themselves.
 * The fixture writes small tables to a temporary folder, makes German current, builds the button
 * and two texts, and runs one frame. A press goes through the button's click actions to
 * LanguageButton, which changes the current language in Localization; the tests then read the
 * picture and the texts to see who followed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LanguageButton.h"
#include "game/ui/LanguageUpdate.h"
#include "sdk/localization/Localization.h"
#include "tests/game/ui/MenuTestScene.h"
#include "tests/game/ui/TempStore.h"

namespace {

using Platform::Localization;

// Languages en, de, fr with de current; a language button cycling them and two translated texts.
class LanguageButtonTest : public testing::Test {
protected:
    void SetUp() override {
        const auto tables = store.folder() / "i18n";
        std::filesystem::create_directories(tables);
        std::ofstream(tables / "en.json")
            << R"({"code": "en", "terms": {"Menu/Play": "PLAY", "Menu/Back": "BACK"}})";
        std::ofstream(tables / "de.json")
            << R"({"code": "de", "terms": {"Menu/Play": "SPIELEN", "Menu/Back": "ZURÜCK"}})";
        std::ofstream(tables / "fr.json")
            << R"({"code": "fr", "terms": {"Menu/Play": "JOUER", "Menu/Back": "RETOUR"}})";
        // Spanish gets a table but no entry on the button, which gives the last test a valid
        // language that the button does not know.
        std::ofstream(tables / "es.json")
            << R"({"code": "es", "terms": {"Menu/Play": "JUGAR", "Menu/Back": "ATRÁS"}})";
        // Each stream above is a temporary that closes at the end of its statement, so the files
        // are complete when they are loaded.
        Localization::LoadTables(tables);
        ASSERT_TRUE(Localization::CurrentLanguageCode("de"));

        Engine::GameObject* object = ui.Element("LanguageButton", ui.canvas());
        image = object->AddComponent<Engine::Image>();
        button = object->AddComponent<Engine::Button>();
        languages = object->AddComponent<LanguageButton>();
        // The order sets both the cycle and the indices the tests use: picture 0 is English, 1
        // German and 2 French.
        for (const char* code : {"en", "de", "fr"}) {
            pictures.push_back(Testing::Picture());
            languages->languageData.push_back({pictures.back(), code});
        }
        // The handler is bound by its name as a string, so renaming the method means changing this
        // text too.
        button->onClick.actions.push_back({languages->Liveness(), "SelfTapped", {}});
        play = Label("Play", "Menu/Play");
        back = Label("Back", "Menu/Back");
        ui.Step();
    }
    // The event is static and outlives the scene, so listeners are dropped here, before the
    // fixture's objects are destroyed.
    void TearDown() override { Localization::OnLocalizeEvent().Clear(); }

    Engine::Text* Label(const std::string& name, const std::string& term) {
        Engine::GameObject* object = ui.Element(name, ui.canvas());
        auto* text = object->AddComponent<Engine::Text>();
        // The key is set before the first frame runs, so the text is already translated when a
        // test begins.
        object->AddComponent<LanguageUpdate>()->languageKey = term;
        return text;
    }

    Testing::TempStore store;
    Testing::MenuTestScene ui;
    Engine::LogCapture log;
    std::vector<std::shared_ptr<Engine::Sprite>> pictures;
    Engine::Image* image = nullptr;
    Engine::Button* button = nullptr;
    LanguageButton* languages = nullptr;
    Engine::Text* play = nullptr;
    Engine::Text* back = nullptr;
};

TEST_F(LanguageButtonTest, TapsCycleTheLanguagesAndEveryTextFollows) {
    EXPECT_EQ(image->sprite, pictures[1]);
    EXPECT_EQ(play->text, "SPIELEN");
    EXPECT_EQ(back->text, "ZURÜCK");
    struct Step {
        const char* code;
        std::size_t picture;
        const char* play;
        const char* back;
    };
    // From German, at index 1, the first press moves on to French at index 2 and the second wraps
    // round to English at index 0.
    for (const Step& step : {Step{"fr", 2, "JOUER", "RETOUR"}, Step{"en", 0, "PLAY", "BACK"}}) {
        button->Press();
        EXPECT_EQ(Localization::CurrentLanguageCode(), step.code);
        EXPECT_EQ(image->sprite, pictures[step.picture]) << step.code;
        EXPECT_EQ(play->text, step.play) << step.code;
        EXPECT_EQ(back->text, step.back) << step.code;
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(LanguageButtonTest, ADestroyedTextStopsListening) {
    Engine::Object::Destroy(back->gameObject());
    // A frame passes between the destroy and the press, so the language change comes when the text
    // is already gone. The remaining text must still follow, and no error may be logged.
    ui.Step();
    button->Press();
    EXPECT_EQ(play->text, "JOUER");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(LanguageButtonTest, ALanguageMissingFromTheButtonKeepsThePictureAndTapsChangeNothing) {
    ASSERT_TRUE(Localization::CurrentLanguageCode("es"));
    EXPECT_EQ(play->text, "JUGAR") << "texts follow any language change";
    button->Press();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "no entry for the language 'es'"), 1);
    EXPECT_EQ(Localization::CurrentLanguageCode(), "es");
    // Still the German picture from the start: neither the switch to Spanish nor the press found
    // an entry to show.
    EXPECT_EQ(image->sprite, pictures[1]);
}

}  // namespace
