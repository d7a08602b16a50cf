#include <gtest/gtest.h>

#include <string>

#include "sdk/localization/RightToLeftText.h"

namespace Platform {
namespace {

TEST(RightToLeftText, ReversesLinesIntoDisplayOrder) {
    struct Case {
        std::string text;
        int maxLineLength;
        bool keepNumbers;
        std::string expected;
    };
    const Case cases[] = {
        {"", 0, true, ""},
        {"abc", 0, true, "cba"},
        {"a 1,200.5 b", 0, true, "b 1,200.5 a"},
        {"a 12", 0, false, "21 a"},
        {"end 7.", 0, true, ".7 dne"},      // a separator with no digit after it is not part of the number
        {"f(x) [y]", 0, true, "[y] (x)f"},  // brackets mirror so they still enclose their text
        {"ab\ncd", 0, true, "ba\ndc"},
        {"one two three", 7, true, "owt eno\neerht"},
        {"one two", 0, true, "owt eno"},
        {"longword a", 3, true, "drowgnol\na"},  // a word longer than the limit stands alone
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", 0, true,
         "\xD7\x9D\xD7\x95\xD7\x9C\xD7\xA9"},  // whole code points
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RightToLeftText::Fix(c.text, c.maxLineLength, c.keepNumbers), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace Platform
