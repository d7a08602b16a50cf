/*
 * Checks the language files in the source tree against the English one, which serves as the
 * reference for terms and placeholders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "engine/core/LogCapture.h"
#include "sdk/localization/LanguageTable.h"

namespace Platform {
namespace {

const std::filesystem::path tables = std::filesystem::path(SPIRALRUN_SOURCE_DIR) / "assets" / "i18n";

// Collects markers such as {[DISTANCE]} as a set, so a translation may reorder or repeat them but
// not drop, add or rename one.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{\[[A-Z_]+\]\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
         ++it) {
        found.insert(it->str());
    }
    return found;
}

// Every interface text exists in every shipped language, so no screen ever falls back to English.
TEST(ShippedTables, EveryLanguageTranslatesEveryEnglishTerm) {
    std::string error;
    const auto english = LanguageTable::Read(tables / "en.json", error);
    ASSERT_TRUE(english) << error;
    // Guards against an almost empty English table, with which the loops below would pass without
    // checking much.
    ASSERT_GT(english->terms().size(), 40u);
    for (const char* code : {"en", "de", "fr", "es", "pt"}) {
        const auto table = LanguageTable::Read(tables / (std::string(code) + ".json"), error);
        ASSERT_TRUE(table) << code << ": " << error;
        EXPECT_EQ(table->code(), code);
        EXPECT_FALSE(table->rightToLeft());
        // Equal sizes, together with finding each English term below, leave no room for extra
        // terms.
        EXPECT_EQ(table->terms().size(), english->terms().size()) << code << " has terms English lacks";
        for (const auto& [term, text] : english->terms()) {
            const std::string* translation = table->Find(term);
            if (!translation) {
                // Recorded without stopping, so one run lists each missing term; the skip avoids
                // dereferencing null.
                ADD_FAILURE() << code << " lacks " << term;
                continue;
            }
            EXPECT_FALSE(translation->empty()) << code << " " << term;
            EXPECT_EQ(Placeholders(*translation), Placeholders(text)) << code << " " << term;
        }
    }
}

}  // namespace
}  // namespace Platform
