/*
 * Checks that stored key names convert both ways and that keys have short labels to show the
 * player.
 */
#include <gtest/gtest.h>

#include "engine/input/KeyNames.h"

namespace {

using Engine::Key;
using Engine::KeyNames;

TEST(KeyNames, EveryKeyRoundTripsThroughItsStoredName) {
    // Starts at 1 and stops before Count, because None and Count are not keys and have no name to
    // parse.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        const auto key = static_cast<Key>(i);
        const std::string_view name = KeyNames::Name(key);
        ASSERT_FALSE(name.empty()) << "key " << i;
        EXPECT_EQ(KeyNames::Parse(name), key) << name;
        EXPECT_FALSE(KeyNames::Label(key).empty()) << name;
    }
    EXPECT_EQ(KeyNames::Name(Key::LeftArrow), "LeftArrow");
    EXPECT_EQ(KeyNames::Name(Key::Escape), "Escape");
}

TEST(KeyNames, UnknownNamesAndTheNonKeysParseToNothing) {
    // Parsing is exact: another case, a trailing space or an extra digit yields no key, and
    // neither does non-ASCII text.
    for (const char* name : {"", "None", "Count", "leftarrow", "LeftArrow ", "Alpha10", "Ä"})
        EXPECT_FALSE(KeyNames::Parse(name).has_value()) << '"' << name << '"';
    EXPECT_TRUE(KeyNames::Name(Key::None).empty());
}

TEST(KeyNames, LabelsAreShortForThePlayer) {
    EXPECT_EQ(KeyNames::Label(Key::LeftArrow), "←");
    EXPECT_EQ(KeyNames::Label(Key::A), "A");
    EXPECT_EQ(KeyNames::Label(Key::Alpha7), "7");
    EXPECT_EQ(KeyNames::Label(Key::Escape), "Esc");
    EXPECT_EQ(KeyNames::Label(Key::F11), "F11");
}

}  // namespace
