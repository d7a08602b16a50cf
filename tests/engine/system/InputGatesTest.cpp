#include <gtest/gtest.h>

#include <string>

#include "engine/system/InputGates.h"

namespace Engine {
namespace {

using namespace std::string_literals;

struct TextCase {
    std::string text;
    bool accepted;
};

std::string Visible(const std::string& text) {
    return InputGates::PrintableForLog(text, 80);
}

class OpenableUrlTest : public testing::TestWithParam<TextCase> {};

TEST_P(OpenableUrlTest, AcceptsOnlyAbsoluteHttpUrlsWithAHost) {
    EXPECT_EQ(InputGates::IsOpenableUrl(GetParam().text), GetParam().accepted) << Visible(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Links, OpenableUrlTest,
    testing::Values(TextCase{"http://example.com", true}, TextCase{"https://example.com/", true},
                    TextCase{"HTTPS://Example.COM/Path?q=1&r=a+b#top", true},
                    TextCase{"hTtP://sub.example.co.uk:8080/a/b;c", true},
                    TextCase{"https://play.google.com/store/apps/details?id=com.studio.game", true},
                    TextCase{"https://www.facebook.com/some.page-1/", true},
                    TextCase{"http://localhost", true}, TextCase{"https://127.0.0.1:65535/", true},
                    TextCase{"http://[::1]:8080/", true},
                    TextCase{"https://example.com/%E2%82%AC?x=%20", true}));

INSTANTIATE_TEST_SUITE_P(
    HostileOrMalformed, OpenableUrlTest,
    testing::Values(
        TextCase{"", false}, TextCase{"file:///etc/passwd", false},
        TextCase{"file://localhost/etc/passwd", false}, TextCase{"javascript:alert(1)", false},
        TextCase{"JaVaScRiPt:alert(document.cookie)", false},
        TextCase{"javascript://example.com/%0Aalert(1)", false},
        TextCase{"intent://scan/#Intent;scheme=zxing;package=com.x;end", false},
        TextCase{"data:text/html,<script>alert(1)</script>", false},
        TextCase{"data:text/html;base64,PHNjcmlwdD4=", false}, TextCase{"ftp://example.com/", false},
        TextCase{"httpx://example.com", false}, TextCase{"http:/x", false}, TextCase{"http:x", false},
        TextCase{"http://", false}, TextCase{"https:///path", false}, TextCase{"//example.com", false},
        TextCase{"example.com", false}, TextCase{"https://exa mple.com", false},
        TextCase{" http://example.com", false}, TextCase{"\nhttp://x", false}, TextCase{"http://x\n", false},
        TextCase{"http://x/\ty", false}, TextCase{"http://x/\x7f", false},
        TextCase{"http://x/\x1b[2J", false}, TextCase{"http://x.com/\0evil"s, false},
        TextCase{"http:\\\\example.com", false}, TextCase{"http://example.com\\@evil.com", false},
        TextCase{"https://user:pass@example.com/", false}, TextCase{"https://example.com@evil.com/", false},
        TextCase{"https://ex\xc3\xa4mple.com/", false}, TextCase{"http://exa_mple.com", false},
        TextCase{"http://-example.com", false}, TextCase{"http://example-.com", false},
        TextCase{"http://example..com", false}, TextCase{"http://.example.com", false},
        TextCase{"http://example.com:", false}, TextCase{"http://example.com:0", false},
        TextCase{"http://example.com:65536", false}, TextCase{"http://example.com:80a/", false},
        TextCase{"http://[::1", false}, TextCase{"http://[evil]/", false},
        TextCase{"http://example.com/%zz", false}, TextCase{"http://example.com/%4", false},
        TextCase{"http://example.com/<script>", false}, TextCase{"http://example.com/\"onload", false},
        TextCase{"https://example.com/" + std::string(InputGates::maxUrlLength, 'a'), false}));

class SafeFileNameTest : public testing::TestWithParam<TextCase> {};

TEST_P(SafeFileNameTest, AcceptsOnlyPlainNamesInsideTheFolder) {
    EXPECT_EQ(InputGates::IsSafeFileName(GetParam().text), GetParam().accepted) << Visible(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SafeFileNameTest,
    testing::Values(TextCase{"share.png", true}, TextCase{"Screenshot_2024-01-02.png", true},
                    TextCase{"a", true}, TextCase{".config", true},
                    TextCase{std::string(InputGates::maxFileNameLength, 'n'), true}, TextCase{"", false},
                    TextCase{".", false}, TextCase{"..", false}, TextCase{"../x", false},
                    TextCase{"x/..", false}, TextCase{"a..b", false}, TextCase{"a/b", false},
                    TextCase{"/etc", false}, TextCase{"a\\b", false}, TextCase{"..\\x", false},
                    TextCase{"C:x", false}, TextCase{"~", false}, TextCase{"a b", false},
                    TextCase{"a\nb", false}, TextCase{"name\0.png"s, false}, TextCase{"\0"s, false},
                    TextCase{"n\xc3\xa4me.png", false}, TextCase{"*.png", false},
                    TextCase{std::string(InputGates::maxFileNameLength + 1, 'n'), false}));

TEST(PrintableForLogTest, EscapesControlAndNonAsciiBytesAndCutsLongText) {
    EXPECT_EQ(InputGates::PrintableForLog("http://x/a?b=1"), "http://x/a?b=1");
    EXPECT_EQ(InputGates::PrintableForLog("\nhttp://x\x1b[2J\0!"s), "\\x0ahttp://x\\x1b[2J\\x00!");
    EXPECT_EQ(InputGates::PrintableForLog("\xc3\xa4"), "\\xc3\\xa4");
    EXPECT_EQ(InputGates::PrintableForLog(std::string(500, 'a'), 10), "aaaaaaaaaa...");
    EXPECT_EQ(InputGates::PrintableForLog("abc", 3), "abc");
}

// A remote settings address may carry a password; the log line shows where, never who.
TEST(UrlForLogTest, HidesUserInfoAndEscapesTheRest) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://player:hunter2@example.com/config.json", "http://***@example.com/config.json"},
        {"https://user@example.com:8080/a?b=c@d", "https://***@example.com:8080/a?b=c@d"},
        {"https://a:b@c:d@example.com/", "https://***@example.com/"},
        {"https://example.com/path@here", "https://example.com/path@here"},
        {"config/remote-config.json", "config/remote-config.json"},
        {"http://x:y@host\x1b[2J", "http://***@host\\x1b[2J"},
    };
    for (const auto& [url, logged] : cases) EXPECT_EQ(InputGates::UrlForLog(url), logged) << url;
}

}  // namespace
}  // namespace Engine
