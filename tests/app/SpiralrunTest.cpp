/*
 * Launches the built game as a separate process and judges it by its exit status and captured
 * output, and in one test by the sound it writes. The SpiralrunTest fixture gives each test its
 * own assets and data folders, so a launch there finds only the scenes that the test wrote. The
 * suites further down set no assets folder and run the game with the assets it finds by itself.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/RunCommand.h"
#include "tests/support/TempFolder.h"

namespace {

using Outcome = Testing::CommandOutcome;

// Runs the built game with `arguments` (and environment assignments in front), both streams captured.
Outcome RunGame(const std::string& environment, const std::string& arguments) {
    // The environment text stands right after env, so it may also hold env's own options such as
    // "-u NAME", which must come before the assignments. It may be empty.
    return Testing::RunCommand("env " + environment + " " + SPIRALRUN_EXECUTABLE + " " + arguments);
}

class SpiralrunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // WriteScene's stream creates no folders and its failure would go unnoticed, so the scenes
        // folder has to exist first.
        std::filesystem::create_directories(root / "assets" / "scenes");
        std::filesystem::create_directories(root / "data");
    }
    // The name is given without its extension, the same way --scene takes it.
    void WriteScene(const std::string& name, const std::string& json) {
        std::ofstream(root / "assets" / "scenes" / (name + ".json")) << json;
    }
    std::string Env() const {
        return "SPIRALRUN_ASSETS_DIR=" + (root / "assets").string() + " SDL_AUDIODRIVER=dummy";
    }
    std::string DataDir() const { return "--data-dir " + (root / "data").string(); }
    Testing::TempFolder root{"app"};
};

TEST_F(SpiralrunTest, ABadOptionOrValueIsOneLineAndExitCodeTwo) {
    // The seeds cover the edges of an unsigned 64-bit decimal number: 18446744073709551616 is
    // 2^64, one more than fits, and 0x10 is refused because hex is not accepted.
    for (const char* arguments : {"--bogus", "--difficulty impossible", "--size 12by34", "--seconds -3",
                                  "--seed x", "--seed -1", "--seed 18446744073709551616", "--seed 0x10"}) {
        const Outcome outcome = RunGame(Env(), arguments);
        EXPECT_EQ(outcome.exitCode, 2) << arguments << "\n" << outcome.output;
        // Exactly one line break: neither a usage text nor a second message may follow.
        EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;
    }
}

// The man page is made from these two answers: neither may start the game or count as a bad option.
TEST_F(SpiralrunTest, VersionAndHelpAnswerWithStatusZero) {
    const Outcome version = RunGame(Env(), "--version");
    EXPECT_EQ(version.exitCode, 0) << version.output;
    // regex_match has to cover the whole output, so any extra line fails it, as does a missing
    // line break at the end.
    EXPECT_TRUE(std::regex_match(version.output, std::regex("spiralrun [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.output;
    const Outcome help = RunGame(Env(), "--help");
    EXPECT_EQ(help.exitCode, 0) << help.output;
    for (const char* part : {"--data-dir", "Files:\n", "infinite-spiralrun-3d", "Environment:\n",
                             "SPIRALRUN_ASSETS_DIR", "Exit status:\n"}) {
        EXPECT_NE(help.output.find(part), std::string::npos) << part << "\n" << help.output;
    }
}

TEST_F(SpiralrunTest, ABrokenSceneFileStopsTheGameWithTheFileObjectAndField) {
    // The bad value sits in a child object, so the message has to give the path through the
    // parent, "Root/Leaf", and not just the object's name.
    WriteScene("Broken", R"({"objects": [{"name": "Root", "children": [{"name": "Leaf",
        "transform": {"localScale": "big"}}]}]})");
    const Outcome outcome = RunGame(Env(), "--headless --seconds 1 --scene Broken " + DataDir());
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_NE(outcome.output.find("scenes/Broken.json"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("Root/Leaf"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("localScale"), std::string::npos) << outcome.output;
    // A summary would mean that the game went on to run despite the broken scene.
    EXPECT_EQ(outcome.output.find("summary:"), std::string::npos);
}

TEST_F(SpiralrunTest, HeadlessRunStepsTheSceneAndPrintsOneSummaryLine) {
    WriteScene("Empty", R"({"objects": [{"name": "Nothing"}]})");
    const Outcome outcome = RunGame(Env(), "--headless --seconds 2 --scene Empty " + DataDir());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("summary: distance="), std::string::npos) << outcome.output;
    // Two seconds at 60 frames each make 120. The space after the number keeps 1200 from matching.
    EXPECT_NE(outcome.output.find("frames=120 "), std::string::npos) << outcome.output;
}

TEST_F(SpiralrunTest, TracingTheStartUpGivesEachStepItsMilliseconds) {
    WriteScene("Empty", R"({"objects": [{"name": "Nothing"}]})");
    const Outcome traced =
        RunGame(Env(), "--headless --seconds 1 --trace-startup --scene Empty " + DataDir());
    EXPECT_EQ(traced.exitCode, 0) << traced.output;
    for (const char* step : {"startup: window and GL context ", "startup: scene loaded ",
                             "startup: first frame drawn ", "startup: closed "}) {
        const auto at = traced.output.find(step);
        ASSERT_NE(at, std::string::npos) << step << "\n" << traced.output;
        // The search starts at the step's own position, so a time printed only for an earlier step
        // does not count.
        EXPECT_NE(traced.output.find(" ms (at ", at), std::string::npos) << traced.output;
    }
    // The same launch without the option must print no startup lines at all.
    const Outcome quiet = RunGame(Env(), "--headless --seconds 1 --scene Empty " + DataDir());
    EXPECT_EQ(quiet.output.find("startup:"), std::string::npos) << quiet.output;
}

TEST_F(SpiralrunTest, WithoutADisplayAndWithoutHeadlessItSaysSoAndFails) {
    WriteScene("Empty", R"({"objects": []})");
    // The -u options come before Env(), as env reads options first. SDL_VIDEODRIVER is removed
    // too, since a driver such as offscreen would open a window without any display.
    const Outcome outcome =
        RunGame("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + Env(), "--scene Empty " + DataDir());
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_NE(outcome.output.find("display"), std::string::npos) << outcome.output;
}

}  // namespace

namespace {

// Figures of the summary line ("summary: distance=… sections=3 …").
int SummaryCount(const std::string& output, const std::string& key) {
    // The space and the equals sign around the key make it match as a whole word. For " sections=3
    // " the number starts 8 + 2 characters after the match, and stoi stops at the next space. A
    // missing key gives -1, which fails the lower bounds in the test below.
    const std::size_t at = output.find(" " + key + "=");
    return at == std::string::npos ? -1 : std::stoi(output.substr(at + key.size() + 2));
}

TEST(SpiralrunGameTest, TheAutopilotPlaysTenMinutesOfTheGameWithoutAnErrorLine) {
    const Testing::TempFolder data("autopilot-game");
    const Outcome outcome =
        RunGame("SDL_AUDIODRIVER=dummy",
                "--headless --autopilot --difficulty medium --seed 11 --seconds 600 --data-dir " +
                    data.path().string());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_GE(SummaryCount(outcome.output, "runs"), 1) << outcome.output;
    EXPECT_GE(SummaryCount(outcome.output, "sections"), 3) << outcome.output;
    // At least one crash shows that the ten minutes also took the game through the end of a run.
    EXPECT_GE(SummaryCount(outcome.output, "crashes"), 1) << outcome.output;
    EXPECT_EQ(outcome.output.find("[error]"), std::string::npos) << outcome.output;
}

}  // namespace

namespace {

TEST(SpiralrunListTest, ListingRemindersOfAFreshDataFolderPrintsAndSucceeds) {
    const Testing::TempFolder folder("list-notifications");
    // Nothing creates the "data" folder beforehand, so the listing also has to cope with a folder
    // that does not exist yet.
    const Outcome outcome = RunGame("", "--list-notifications --data-dir " + (folder / "data").string());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_EQ(outcome.output.find("summary:"), std::string::npos) << "listing does not start the game";
}

// What the sound card gets, as SDL's disk driver writes it (16-bit samples): half a minute of the bot
// clicking through the menus, crashing and flying on a hard course, its clicks and explosions over the
// music. Nothing is cut flat at full scale, and the mix is still loud enough to hear.
TEST(SpiralrunMixTest, TheMixThatReachesTheSoundCardNeverClips) {
    const Testing::TempFolder folder("mix");
    // SDL's disk driver writes bare samples with no header, so the file can be read in pairs from
    // its first byte.
    const std::filesystem::path mix = folder.path() / "mix.raw";
    // Mesa's driver leaves a leak report at exit under the leak checker, which is no finding here.
    const Outcome outcome = RunGame(
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk LSAN_OPTIONS=\"$LSAN_OPTIONS:exitcode=0\" "
        "SDL_DISKAUDIOFILE=" +
            mix.string(),
        "--autopilot --seconds 30 --difficulty hard --seed 1 --data-dir " + folder.path().string());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    std::ifstream in(mix, std::ios::binary);
    std::vector<std::int16_t> samples;
    // Each sample is put together low byte first: 0x34, 0x12 gives 0x1234. The casts to unsigned
    // keep a byte such as 0xFF from spreading its sign over the other half. A single byte left at
    // the end fails the read and is dropped.
    for (std::array<char, 2> pair{}; in.read(pair.data(), 2);) {
        samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(pair[0]) |
                                                    (static_cast<std::uint8_t>(pair[1]) << 8)));
    }
    // Counted for two channels at 44100 Hz: 44100 * 2 * 20 is 1,764,000 samples. It also keeps the
    // clipping check from passing on an empty file.
    ASSERT_GT(samples.size(), 44100U * 2 * 20) << "twenty seconds of sound at least";
    // A sample at either end of the 16-bit range counts as clipped, so the mix has to stay at
    // least one step inside it.
    const auto clipped = std::count_if(samples.begin(), samples.end(),
                                       [](std::int16_t s) { return s == 32767 || s == -32768; });
    int loudest = 0;
    // Worked out in int, because the size of -32768 does not fit in 16 bits.
    for (const std::int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    EXPECT_EQ(clipped, 0) << "samples at full scale";
    // A quarter of full scale, 8191: a silent or very faint mix would pass the clipping check but
    // fails here.
    EXPECT_GT(loudest, 32767 / 4) << "the mix is loud enough to hear";
}

}  // namespace
