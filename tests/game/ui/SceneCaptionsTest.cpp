/*
 * Walks the object tree of the game scene and checks that each text with a word in it has a
 * language key, that the English table knows the key, and that the table's text equals the caption
 * in the scene. It works on the JSON files alone, without starting the game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
// The source directory comes from the build, so the test does not depend on the working directory.
const std::filesystem::path assets = std::filesystem::path(SPIRALRUN_SOURCE_DIR) / "assets";

Json Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

// Returns the first component of that type, or null if there is none. The pointer leads into the
// given JSON, which must outlive it.
const Json* Component(const Json& object, const std::string& type) {
    const auto components = object.find("components");
    if (components == object.end()) return nullptr;
    for (const Json& component : *components) {
        if (component.value("type", "") == type) return &component;
    }
    return nullptr;
}

bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Two letters in a row make a word; figures with a unit ("0.0m", "5.0m/s") have none.
bool HasWord(const std::string& text) {
    // Starts at 1 to look back one character, so empty and one-letter texts have no word. Bytes of
    // multi-byte characters are not letters here.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (IsLetter(static_cast<unsigned char>(text[i - 1])) &&
            IsLetter(static_cast<unsigned char>(text[i])))
            return true;
    }
    return false;
}

// Captions with words in them ("PLAY", not "0.0m" or "◀"), each with the term it asks for, or empty.
struct Caption {
    std::string path, text, term;
};

// Depth first, with the path built up on the way down so that a failure can name the object.
void Collect(const Json& object, const std::string& parent, std::vector<Caption>& captions) {
    const std::string path = parent + "/" + object.value("name", "?");
    if (const Json* text = Component(object, "Text")) {
        const std::string caption = text->value("fields", Json::object()).value("text", "");
        if (HasWord(caption)) {
            const Json* update = Component(object, "LanguageUpdate");
            captions.push_back(
                {path, caption,
                 update ? update->value("fields", Json::object()).value("languageKey", "") : ""});
        }
    }
    if (const auto children = object.find("children"); children != object.end()) {
        for (const Json& child : *children) Collect(child, path, captions);
    }
}

// A caption left out of the term tables stays English when the player picks another language.
TEST(SceneCaptions, EveryWordedCaptionOfTheGameFollowsTheLanguageThroughAKnownTerm) {
    const Json terms = Read(assets / "i18n" / "en.json").at("terms");
    std::vector<Caption> captions;
    const Json scene = Read(assets / "scenes" / "Game.json");
    for (const Json& object : scene.at("objects")) Collect(object, "", captions);
    // Guards against passing on an empty list, should the scene's layout change and nothing be
    // collected.
    ASSERT_GT(captions.size(), 20u);
    for (const Caption& caption : captions) {
        EXPECT_FALSE(caption.term.empty())
            << caption.path << " (\"" << caption.text << "\") has no LanguageUpdate";
        // Already reported; going on lets one run list all captions without a term.
        if (caption.term.empty()) continue;
        ASSERT_TRUE(terms.contains(caption.term))
            << caption.path << " asks for the unknown term " << caption.term;
        EXPECT_EQ(terms.at(caption.term).get<std::string>(), caption.text)
            << caption.path << ": the scene's English caption differs from its term";
    }
}

}  // namespace
