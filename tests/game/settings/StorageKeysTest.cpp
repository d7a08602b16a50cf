#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string HeaderText() {
    std::ifstream file(std::filesystem::path(SPIRALRUN_SOURCE_DIR) / "game/settings/StorageKeys.h");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The table in the header is what a newcomer reads for the store's layout: every constant has its
// row, and no row names a constant that is gone.
TEST(StorageKeysTest, TheTableHasARowForEveryKeyAndNoOther) {
    const std::string text = HeaderText();
    ASSERT_FALSE(text.empty());
    std::set<std::string> constants, rows;
    const std::regex constant(R"(static constexpr const char\* (\w+) = ")");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), constant); m != std::sregex_iterator(); ++m)
        constants.insert((*m)[1]);
    // A row's first cell is a constant's name (perhaps "+ n"), or a quoted key of the engine's side.
    const std::regex row(R"(// \| (\w+)[ +n]*\|)");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), row); m != std::sregex_iterator(); ++m)
        if ((*m)[1] != "key") rows.insert((*m)[1]);
    EXPECT_EQ(rows, constants);
    EXPECT_EQ(constants.size(), 18u);
    EXPECT_NE(text.find("// clang-format off"), std::string::npos) << "the formatter folds the table's rows";
}

}  // namespace
