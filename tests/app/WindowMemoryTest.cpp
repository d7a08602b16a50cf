#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/WindowMemory.h"
#include "engine/render/Texture2D.h"
#include "engine/system/Prefs.h"
#include "tests/app/RunCommand.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using App::WindowMemory;

// A launch without a readable screenshot keeps width and height at 0, so size checks fail plainly
// instead of reading a missing picture.
struct Launch {
    int exitCode = -1;
    std::string output;
    int width = 0;  // of the screenshot of its last frame
    int height = 0;
};

// Launches the game in an invisible window on an empty scene with one data folder for every
// launch of the test, and measures the window by the screenshot of its second frame.
class WindowMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "assets" / "scenes");
        fs::create_directories(root / "data");
        std::ofstream(root / "assets" / "scenes" / "Empty.json") << R"({"objects": []})";
    }

    Launch Run(const std::string& arguments) const {
        const fs::path shot = root / "shot.png";
        // Without this, a launch that took no screenshot would be measured by the picture of the
        // one before.
        fs::remove(shot);
        // Setting exitcode=0 keeps LeakSanitizer reports from changing the game's exit status. The
        // shell expands the old LSAN_OPTIONS inside the quotes, so settings from outside stay in
        // force.
        const std::string command =
            "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LSAN_OPTIONS=\"$LSAN_OPTIONS:exitcode=0\" "
            "SPIRALRUN_ASSETS_DIR=" +
            (root / "assets").string() + " " + SPIRALRUN_EXECUTABLE +
            " --scene Empty --frames 2 --screenshot " + shot.string() + " --data-dir " +
            (root / "data").string() + " " + arguments + " 2>&1";
        Launch launch;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return launch;
        std::array<char, 512> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) launch.output += buffer.data();
        const int status = pclose(pipe);
        // The exit status has a meaning only if the process ended by itself; otherwise the outcome
        // stays -1.
        launch.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(shot, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        std::string error;
        if (auto picture = Engine::Texture2D::Decode(bytes, error)) {
            launch.width = picture->width();
            launch.height = picture->height();
        }
        return launch;
    }

    // Writes entries into the data folder's store as an earlier launch would have.
    void Store(int width, int height, int fullscreen) const {
        // Closed again below before the game is launched, so the entries are in the file and the
        // game is its only user.
        Engine::Prefs::Open(root / "data" / "prefs.sqlite3");
        Engine::Prefs::SetInt(WindowMemory::widthKey, width);
        Engine::Prefs::SetInt(WindowMemory::heightKey, height);
        Engine::Prefs::SetInt(WindowMemory::fullscreenKey, fullscreen);
        Engine::Prefs::Close();
    }

    int Stored(const char* key) const {
        Engine::Prefs::Open(root / "data" / "prefs.sqlite3");
        // The fallback of -1 marks a missing entry and differs from every value the tests expect.
        const int value = Engine::Prefs::GetInt(key, -1);
        Engine::Prefs::Close();
        return value;
    }

    // The search resumes one character after each hit, so overlapping hits count as well: "aa"
    // occurs twice in "aaa".
    static int Count(const std::string& text, const std::string& fragment) {
        int count = 0;
        for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
            ++count;
        return count;
    }

    Testing::TempFolder root{"window"};
};

TEST_F(WindowMemoryTest, TheNextLaunchOpensAtTheLastSizeUnlessTheCommandLineSaysOtherwise) {
    Launch first = Run("--size 800x600");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.width, 800);
    const Launch remembered = Run("");
    EXPECT_EQ(remembered.width, 800) << remembered.output;
    EXPECT_EQ(remembered.height, 600);
    // Does two jobs: it shows that the option beats the remembered 800x600, and it leaves 640x480
    // behind for the launch after it.
    const Launch overridden = Run("--size 640x480");
    EXPECT_EQ(overridden.width, 640) << overridden.output;
    EXPECT_EQ(Run("").height, 480) << "the size given last is the one kept";
    EXPECT_EQ(Stored(WindowMemory::fullscreenKey), 0);
}

TEST_F(WindowMemoryTest, FullscreenIsKeptWithTheWindowedSizeToComeBackTo) {
    // The screenshot's size is not checked here; what matters is that the store keeps 700x500 and
    // not the size of the fullscreen window.
    const Launch fullscreen = Run("--size 700x500 --fullscreen");
    ASSERT_EQ(fullscreen.exitCode, 0) << fullscreen.output;
    EXPECT_EQ(Stored(WindowMemory::fullscreenKey), 1);
    EXPECT_EQ(Stored(WindowMemory::widthKey), 700);
    EXPECT_EQ(Stored(WindowMemory::heightKey), 500);
}

TEST_F(WindowMemoryTest, AStoredSizeTooSmallOrLargerThanTheDisplayIsIgnoredWithOneWarning) {
    struct Case {
        int width, height;
        const char* reason;
    };
    // The cases try one side at a time as well as both: 40x300 is too small only in width, 63x63
    // sits just under the limit of 64, and 30000 is tried once per side.
    for (const Case& bad :
         {Case{40, 300, "below 64"}, Case{63, 63, "below 64"}, Case{30000, 500, "larger than the display"},
          Case{500, 30000, "larger than the display"}}) {
        Store(bad.width, bad.height, 0);
        const Launch launch = Run("");
        EXPECT_EQ(launch.exitCode, 0) << launch.output;
        // A refused entry is dropped as a whole: with 500x30000 the usable width of 500 is not
        // kept either, and the window opens at the default 1280x720.
        EXPECT_EQ(launch.width, 1280) << bad.width << "x" << bad.height;
        EXPECT_EQ(launch.height, 720);
        // One warning per launch, even for 63x63 where both sides are too small.
        EXPECT_EQ(Count(launch.output, "[warning] window:"), 1) << launch.output;
        EXPECT_EQ(Count(launch.output, bad.reason), 1) << launch.output;
    }
}

TEST_F(WindowMemoryTest, PhonesNeitherRestoreNorStoreTheWindow) {
    Store(800, 600, 0);
    // 1280 although 800 is stored shows that nothing was restored. The next launch does obey
    // --size, yet the 800 must survive it.
    EXPECT_EQ(Run("--platform android").width, 1280);
    EXPECT_EQ(Run("--platform ios --size 640x480").width, 640);
    EXPECT_EQ(Stored(WindowMemory::widthKey), 800) << "a phone launch leaves the desktop's entry alone";
}

// A PNG's width and height, or zeros when it cannot be read.
std::pair<int, int> PictureSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    std::string error;
    if (auto picture = Engine::Texture2D::Decode(bytes, error)) return {picture->width(), picture->height()};
    return {0, 0};
}

// F11 and F11 again in a real window on an X server of 1920x1280, with and without a window manager,
// then F12: the picture is the window's own size again and the size kept is one the window had.
// With no window manager nothing takes the window fullscreen, yet SDL takes it to be the desktop's
// size from then on.
TEST_F(WindowMemoryTest, FullscreenAndBackUnderAnXServerKeepsTheSizeTheWindowHad) {
    for (const bool windowManager : {false, true}) {
        SCOPED_TRACE(windowManager ? "under openbox" : "on a bare X server");
        Store(800, 600, 0);
        fs::remove_all(root / "data" / "screenshots");
        const std::string game =
            "env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LSAN_OPTIONS=\"$LSAN_OPTIONS:exitcode=0\" "
            "SPIRALRUN_ASSETS_DIR=" +
            (root / "assets").string() + " " + SPIRALRUN_EXECUTABLE +
            " --scene Empty --seconds 12 --data-dir " + (root / "data").string();
        const std::string keys =
            "for i in $(seq 150); do w=$(xdotool search --name Spiralrun | head -1); [ -n \"$w\" ] && break; "
            "sleep 0.2; done; sleep 2; "
            "xdotool key --window $w F11; sleep 1.5; xdotool key --window $w F11; sleep 1.5; "
            "xdotool keydown --window $w F12; sleep 0.3; xdotool keyup --window $w F12; wait $game";
        const std::string script =
            std::string(windowManager ? "openbox & sleep 1; " : "") + game + " & game=$!; " + keys;
        // Its own display number to start the search for a free one at: other X servers of a busy
        // machine, started at the same moment, would otherwise take the same one.
        const std::string display = std::to_string(100 + ::getpid() % 800);
        const Testing::CommandOutcome outcome =
            Testing::RunCommand("timeout 120 xvfb-run -a -n " + display +
                                " -s '-screen 0 1920x1280x24' bash -c '" + script + "'");
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
        std::vector<fs::path> shots;
        if (fs::exists(root / "data" / "screenshots")) {
            for (const auto& entry : fs::directory_iterator(root / "data" / "screenshots"))
                shots.push_back(entry.path());
        }
        ASSERT_EQ(shots.size(), 1U) << "F12 took no picture\n" << outcome.output;
        EXPECT_EQ(PictureSize(shots[0]), std::make_pair(800, 600)) << "the frame drawn after the second F11";
        EXPECT_EQ(Stored(WindowMemory::widthKey), 800);
        EXPECT_EQ(Stored(WindowMemory::heightKey), 600);
        EXPECT_EQ(Stored(WindowMemory::fullscreenKey), 0);
    }
}

// The scene's assets hold no window icon here: one warning, and the game runs on.
TEST_F(WindowMemoryTest, AMissingWindowIconIsOneWarningAndTheGameGoesOn) {
    const Launch launch = Run("");
    EXPECT_EQ(launch.exitCode, 0) << launch.output;
    EXPECT_EQ(launch.width, 1280);
    EXPECT_EQ(Count(launch.output, "window icon"), 1) << launch.output;
    // The warning has to name the file that was looked for.
    EXPECT_NE(launch.output.find("textures/icons/AppIcon.json"), std::string::npos) << launch.output;
}

}  // namespace
