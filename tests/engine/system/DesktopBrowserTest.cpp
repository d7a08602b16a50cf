#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/LogCapture.h"
#include "engine/system/DesktopBrowser.h"
#include "tests/support/TempFolder.h"

namespace Engine {
namespace {

// Puts a stand-in xdg-open first on PATH that records its arguments, one per line.
class DesktopBrowserTest : public testing::Test {
protected:
    void SetUp() override {
        if (const char* path = std::getenv("PATH")) oldPath_ = path;
        std::filesystem::create_directory(folder_ / "bin");
        const std::filesystem::path script = folder_ / "bin" / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" << Record()
                              << ".part'\n"
                              << "mv '" << Record() << ".part' '" << Record() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        UsePath((folder_ / "bin").string() + ":" + oldPath_);
    }
    void TearDown() override { UsePath(oldPath_); }

    static void UsePath(const std::string& path) { setenv("PATH", path.c_str(), 1); }
    [[nodiscard]] std::string Record() const { return (folder_ / "arguments").string(); }

    // The stand-in runs on its own; wait for its record (bounded, so a broken spawn fails the test).
    [[nodiscard]] std::string WaitForRecord() const {
        for (int attempt = 0; attempt < 2000 && !std::filesystem::exists(Record()); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(Record());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Testing::TempFolder folder_;
    std::string oldPath_;
};

TEST_F(DesktopBrowserTest, PassesTheUrlAsOneArgumentWithoutAShell) {
    const std::filesystem::path marker = folder_ / "shell-ran";
    const std::string url =
        "https://example.com/?a=1&b=2;c=$(touch " + marker.string() + ")|x `touch " + marker.string() + "` *";
    ASSERT_TRUE(DesktopBrowser::Open(url));
    EXPECT_EQ(WaitForRecord(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

// The handler is a program of the desktop's choosing: it gets none of the game's open files (the
// store, sockets), only the standard three.
TEST_F(DesktopBrowserTest, TheHandlerInheritsNoDescriptorOfTheGame) {
    const std::filesystem::path script = folder_ / "bin" / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "ls -l /proc/$$/fd/ > '" << Record() << ".part'\n"
                          << "mv '" << Record() << ".part' '" << Record() << "'\n";
    const std::filesystem::path open = folder_ / "open-by-the-game";
    std::ofstream(open) << "store";
    const int descriptor = ::open(open.c_str(), O_RDONLY);  // no close-on-exec, as a library might leave it
    ASSERT_GE(descriptor, 0);
    ASSERT_TRUE(DesktopBrowser::Open("https://example.com/"));
    const std::string descriptors = WaitForRecord();
    ::close(descriptor);
    EXPECT_NE(descriptors.find("0 ->"), std::string::npos) << descriptors;
    EXPECT_EQ(descriptors.find(open.string()), std::string::npos) << descriptors;
}

TEST_F(DesktopBrowserTest, MissingHandlerIsReportedNotFatal) {
    std::filesystem::create_directory(folder_ / "empty");
    UsePath((folder_ / "empty").string());
    LogCapture log;
    EXPECT_FALSE(DesktopBrowser::Open("https://example.com/"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "application: could not start xdg-open"), 1);
}

}  // namespace
}  // namespace Engine
