/*
 * These tests drive the static settings of Application: platform, frame rate, product name, data
 * and cache folders, URL opener and quit. That state belongs to the whole process, so a test that
 * changes a setting puts it back itself or through its fixture's TearDown. The folder tests point
 * HOME and the XDG variables into a temporary folder and compare the paths worked out from them.
 * The link tests swap the URL opener for a recorder, so no browser starts.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/system/Application.h"
#include "tests/support/TempFolder.h"

namespace Engine {
namespace {

using namespace std::string_literals;

// Sets an environment variable (or unsets it with nullopt) for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before Apply runs, because setenv can invalidate the pointer
        // getenv returned. A variable that was not set leaves old_ empty, and the destructor then
        // unsets it again.
        if (const char* old = std::getenv(name)) old_ = old;
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(old_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // An empty string and nullopt differ here: the first leaves the variable present but empty,
    // the second removes it. The XDG cases below need both.
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive the object; the string literals passed
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ApplicationPlatformTest, DefaultsToTheBuildPlatformAndTakesTheOverride) {
    // The defaults are checked before the loop sets any override, so they hold only if earlier
    // tests in the process left the platform and touch flag alone.
    EXPECT_EQ(Application::platform(), RuntimePlatform::Linux);
    EXPECT_FALSE(Application::hasTouchScreen());
    EXPECT_FALSE(Application::isMobilePlatform());
    struct Case {
        RuntimePlatform platform;
        bool touchScreen;
        std::string_view name;
        bool mobile;
    };
    // A browser is a phone only where its screen takes touches; the other platforms ignore the screen.
    for (const Case& c : {Case{RuntimePlatform::Android, false, "Android", true},
                          Case{RuntimePlatform::iOS, false, "iOS", true},
                          Case{RuntimePlatform::Windows, false, "Windows", false},
                          Case{RuntimePlatform::macOS, false, "macOS", false},
                          Case{RuntimePlatform::Linux, true, "Linux", false},
                          Case{RuntimePlatform::WebGL, false, "WebGL", false},
                          Case{RuntimePlatform::WebGL, true, "WebGL", true}}) {
        Application::platform(c.platform);
        Application::hasTouchScreen(c.touchScreen);
        EXPECT_EQ(Application::platform(), c.platform);
        EXPECT_EQ(Application::isMobilePlatform(), c.mobile) << c.name << " touch " << c.touchScreen;
        EXPECT_EQ(Application::PlatformName(c.platform), c.name);
    }
    // Both overrides outlive the test, so the values expected at its start are put back by hand.
    Application::hasTouchScreen(false);
    Application::platform(RuntimePlatform::Linux);
}

TEST(ApplicationFrameRateTest, SixtyUntilSetAndNonPositiveMeansUnpaced) {
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Zero and negative rates all read back as -1: setting -20 gives -1, not -20, so a caller has
    // one value to test for.
    for (auto [set, expected] : {std::pair{30, 30}, {0, -1}, {-1, -1}, {-20, -1}, {144, 144}}) {
        Application::targetFrameRate(set);
        EXPECT_EQ(Application::targetFrameRate(), expected) << "set " << set;
    }
    Application::targetFrameRate(60);
}

// Gives the folder tests a product name with capitals, spaces and a colon. The expected folder
// name is "tube-run-deluxe-3d": letters are lowered, and the colon and space after "Run" become a
// single hyphen.
class ApplicationDataPathTest : public testing::Test {
protected:
    void SetUp() override {
        previousName_ = Application::productName();
        Application::productName("Tube Run: Deluxe 3D");
    }
    void TearDown() override {
        // An empty path drops the override, which may point into folder_; that folder is destroyed
        // only after TearDown.
        Application::persistentDataPath({});
        Application::productName(previousName_);
    }
    Testing::TempFolder folder_;
    std::string previousName_;
};

TEST_F(ApplicationDataPathTest, DefaultFollowsXdgDataHomeThenHomeAndIsCreated) {
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::filesystem::path expectedParent;
    };
    const std::filesystem::path home = folder_ / "home";
    // Only the absolute XDG value is followed. Unset, empty and relative values all fall back to
    // .local/share under HOME.
    const std::vector<Case> cases = {
        {(folder_ / "xdg").string(), folder_ / "xdg"},
        {std::nullopt, home / ".local" / "share"},
        {""s, home / ".local" / "share"},
        {"relative/data"s, home / ".local" / "share"},
    };
    // HOME is moved into the temporary folder so the fallback cases create nothing in the real
    // home.
    ScopedEnvironment homeVariable("HOME", home.string());
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so the variable is restored before the next case sets
        // it.
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgDataHome);
        Application::persistentDataPath({});
        const std::filesystem::path& path = Application::persistentDataPath();
        EXPECT_EQ(path, c.expectedParent / "tube-run-deluxe-3d") << c.xdgDataHome.value_or("(unset)");
        EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
    }
}

TEST_F(ApplicationDataPathTest, TheCacheFolderFollowsXdgCacheHomeThenHomeAndIsNotMadeByAsking) {
    const std::filesystem::path home = folder_ / "home";
    const std::vector<std::pair<std::optional<std::string>, std::filesystem::path>> cases = {
        {(folder_ / "xdg").string(), folder_ / "xdg"},
        {std::nullopt, home / ".cache"},
        {""s, home / ".cache"},
        {"relative/cache"s, home / ".cache"},
    };
    ScopedEnvironment homeVariable("HOME", home.string());
    for (const auto& [xdgCacheHome, parent] : cases) {
        ScopedEnvironment xdg("XDG_CACHE_HOME", xdgCacheHome);
        EXPECT_EQ(Application::temporaryCachePath(), parent / "tube-run-deluxe-3d")
            << xdgCacheHome.value_or("(unset)");
        // Asking for the cache path must leave the disk alone, unlike persistentDataPath, which
        // creates its folder when read.
        EXPECT_FALSE(std::filesystem::exists(parent / "tube-run-deluxe-3d"));
    }
    Application::temporaryCachePath(folder_ / "given");
    EXPECT_EQ(Application::temporaryCachePath(), folder_ / "given");
    Application::temporaryCachePath({});
    // Without a product name the cache path is empty, where persistentDataPath throws; a caller
    // must check for the empty path before using it.
    Application::productName("");
    EXPECT_EQ(Application::temporaryCachePath(), std::filesystem::path()) << "no name, no cache";
}

TEST_F(ApplicationDataPathTest, WithoutAProductNameOnlyAnOverrideGivesAFolder) {
    Application::productName("");
    // With the name and the override both cleared, there is nothing left to build a path from,
    // hence the logic_error.
    Application::persistentDataPath({});
    EXPECT_THROW((void)Application::persistentDataPath(), std::logic_error);
    Application::persistentDataPath(folder_ / "given");
    EXPECT_EQ(Application::persistentDataPath(), folder_ / "given");
}

TEST_F(ApplicationDataPathTest, OverrideIsCreatedOnFirstUse) {
    const std::filesystem::path custom = folder_ / "custom" / "nested";
    Application::persistentDataPath(custom);
    // Setting the override only stores it. The read on the next line makes the folder, including
    // its parent "custom", which does not exist yet either.
    EXPECT_FALSE(std::filesystem::exists(custom));
    EXPECT_EQ(Application::persistentDataPath(), custom);
    EXPECT_TRUE(std::filesystem::is_directory(custom));
}

TEST_F(ApplicationDataPathTest, FolderThatCannotBeMadeIsLoggedOnce) {
    // A regular file stands where a parent folder is needed, so creation fails for every user,
    // even root, which removing permissions would not ensure.
    std::ofstream(folder_ / "plain-file") << "x";
    const std::filesystem::path impossible = folder_ / "plain-file" / "data";
    LogCapture log;
    Application::persistentDataPath(impossible);
    EXPECT_EQ(Application::persistentDataPath(), impossible);
    // The second read still returns the path, but the warning count below stays at 1.
    EXPECT_EQ(Application::persistentDataPath(), impossible);
    EXPECT_EQ(log.Count(LogLevel::Warning, "application: cannot create the data folder"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains(impossible.string()));
}

class ApplicationOpenUrlTest : public testing::Test {
protected:
    void SetUp() override {
        // The recorder captures this, so TearDown must remove it before the fixture is destroyed.
        // The view is copied into a string because opened_ is read after the call.
        Application::SetUrlOpener([this](std::string_view url) {
            opened_.emplace_back(url);
            return true;
        });
    }
    void TearDown() override { Application::SetUrlOpener({}); }
    std::vector<std::string> opened_;
};

TEST_F(ApplicationOpenUrlTest, HandsVettedLinksOverUnchanged) {
    const std::string link = "https://play.google.com/store/apps/details?id=com.studio.game&hl=en";
    EXPECT_TRUE(Application::OpenURL(link));
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], link);
}

TEST_F(ApplicationOpenUrlTest, ReportsWhenTheBrowserFails) {
    // Replaces the fixture's recorder; the opener's false has to come back as OpenURL's result.
    Application::SetUrlOpener([](std::string_view) { return false; });
    EXPECT_FALSE(Application::OpenURL("https://example.com/"));
}

TEST_F(ApplicationOpenUrlTest, RefusesOtherSchemesWithOneCleanWarning) {
    // The s suffix keeps the full length of the last entry: as a plain C string it would end at
    // the embedded zero and look like an ordinary https link.
    for (const std::string& url : {"javascript:alert(1)"s, "file:///etc/passwd"s, "intent://x#Intent;end"s,
                                   "\nhttps://evil.example\x1b[2J\r"s, "https://ok.example/\0tail"s}) {
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL(url));
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Warning);
        EXPECT_TRUE(lines[0].text.starts_with("application: refused to open URL ")) << lines[0].text;
        // The cast matters where char is signed: a byte of 0x80 or more would be negative and fail
        // the comparison, though only control characters below 0x20 are banned.
        for (char c : lines[0].text) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << lines[0].text;
    }
    EXPECT_TRUE(opened_.empty());
}

TEST(ApplicationQuitTest, AsksTheCurrentRuntimeToStop) {
    Application::Quit();  // no runtime: nothing to stop, nothing breaks
    Runtime runtime;
    // The Quit made before this runtime existed is not remembered; only the one after it counts.
    EXPECT_FALSE(runtime.QuitRequested());
    Application::Quit();
    EXPECT_TRUE(runtime.QuitRequested());
}

}  // namespace
}  // namespace Engine
