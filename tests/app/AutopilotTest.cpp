#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Random.h"
#include "game/flow/GameManager.h"
#include "game/flow/RunStatistics.h"
#include "game/replay/Course.h"
#include "game/services/TolController.h"
#include "game/settings/TolPlayerPrefs.h"
#include "tests/support/GameRunner.h"
#include "tests/support/LaunchFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using Halvex::Spiralrun::GameManager;
using Halvex::Spiralrun::GameState;
using Halvex::Spiralrun::RunStatistics;

// The game scene driven by the autopilot, launched as `spiralrun --headless --autopilot` launches it,
// on the test's faked services: the back-end never starts, so no continue is offered and every run
// ends at its first crash.
App::Options Autopilot(const std::string& difficulty, std::uint64_t seed) {
    App::Options options;
    options.headless = true;
    options.autopilot = true;
    options.difficulty = difficulty;
    options.seed = seed;
    return options;
}

// Steps until `crashes` crashes have happened, for at most `seconds` of game time.
bool PlayUntilCrashes(Testing::GameRunner& game, int crashes, double seconds,
                      const std::function<void()>& afterFrame) {
    for (double played = 0; played < seconds; played += Testing::GameRunner::frameSeconds) {
        if (RunStatistics::Instance().crashes >= crashes) return true;
        game.Step();
        afterFrame();
    }
    return false;
}

// Steps until the run numbered `run` (from 1) has ended, for at most `seconds` of game time.
bool PlayUntilRunEnds(Testing::GameRunner& game, std::size_t run, double seconds) {
    const auto& runs = RunStatistics::Instance().runs;
    return game.StepUntil([&] { return runs.size() >= run && runs[run - 1].ended; }, seconds);
}

float Median(std::vector<float> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

constexpr int seedsPerDifficulty = 20;
// Far longer than any run the autopilot has flown on easy; a run still going then fails the test.
constexpr double longestRunSeconds = 900;

struct Played {
    std::vector<float> distances;
    std::set<int> sectionsReached;
    std::string failure;
};

// One run per seed, the course drawn from the seed as the run starts from the menus. Written as
// lines of "distance highest-section", or one "failed: …" line.
std::string PlaySeeds(const std::string& difficulty) {
    Testing::LaunchFixture launch;
    Testing::GameRunner game(Autopilot(difficulty, 1));
    std::string lines;
    for (int seed = 1; seed <= seedsPerDifficulty; ++seed) {
        Engine::Random::InitState(static_cast<std::uint64_t>(seed));
        const auto run = static_cast<std::size_t>(seed);
        if (!PlayUntilRunEnds(game, run, longestRunSeconds)) {
            return "failed: seed " + std::to_string(seed) + " still flies after " +
                   std::to_string(static_cast<int>(longestRunSeconds)) + " s\n";
        }
        const RunStatistics::Run& ended = RunStatistics::Instance().runs[run - 1];
        lines += std::to_string(ended.distance) + " " + std::to_string(ended.highestSection) + "\n";
    }
    return lines;
}

Played Parse(const std::string& lines) {
    Played played;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("failed: ", 0) == 0) {
            played.failure = line;
            break;
        }
        float distance = 0;
        int highest = 0;
        std::istringstream(line) >> distance >> highest;
        played.distances.push_back(distance);
        for (int section = 1; section <= highest; ++section) played.sectionsReached.insert(section);
    }
    return played;
}

// A game in a process of its own, so several play side by side: the engine keeps its scene and
// services in statics, one game per process. `play` runs in the child and writes its lines.
class ChildGame {
public:
    explicit ChildGame(const std::function<std::string()>& play) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string lines = play();
            for (std::size_t written = 0; written < lines.size();) {
                const ssize_t n = write(fds[1], lines.data() + written, lines.size() - written);
                if (n <= 0) break;
                written += static_cast<std::size_t>(n);
            }
            _exit(0);
        }
        close(fds[1]);
        fd_ = fds[0];
    }
    ChildGame(const ChildGame&) = delete;
    ChildGame& operator=(const ChildGame&) = delete;

    // What the child wrote, once it has exited normally; a "failed: …" line otherwise.
    std::string Finish() {
        if (pid_ <= 0) return "failed: no child process\n";
        std::string lines;
        std::array<char, 4096> buffer{};
        for (ssize_t n; (n = read(fd_, buffer.data(), buffer.size())) > 0;)
            lines.append(buffer.data(), static_cast<std::size_t>(n));
        close(fd_);
        int status = 0;
        waitpid(pid_, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "failed: the child process died\n";
        return lines;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

// Every game-over screen offers a continue and every video shown pays out at once: the bot should
// take some and decline others, and each declined one ends the run on the game-over screen.
TEST(AutopilotTest, TakesSomeContinuesAndDeclinesOthers) {
    Testing::LaunchFixture launch;
    Testing::GameRunner game(Autopilot("hard", 4));
    game.Step();  // the ad manager listens for the back-end from its first frame
    launch.StartBackEnd();
    launch.fakes.ads->ready = true;
    std::size_t videosPaid = 0;
    const auto payVideos = [&] {
        for (; videosPaid < launch.fakes.ads->showRequests.size(); ++videosPaid) {
            launch.fakes.ads->OnRewardedAdHiddenEvent.Invoke(Testing::LaunchFixture::adUnit);
        }
    };
    const int crashes = 4;
    ASSERT_TRUE(PlayUntilCrashes(game, crashes, 1200, payVideos));
    // Past the last crash's game-over screen, whichever way the bot chose.
    for (int frame = 0; frame < 600 && GameManager::CurrentState() == GameState::Dead; ++frame) {
        game.Step();
        payVideos();
    }
    const RunStatistics& stats = RunStatistics::Instance();
    EXPECT_GE(stats.continues, 1);
    EXPECT_GE(stats.gameOvers, 1);
    EXPECT_EQ(stats.continues + stats.gameOvers, crashes);
    EXPECT_EQ(static_cast<std::size_t>(stats.continues), launch.fakes.ads->showRequests.size());
    EXPECT_EQ(stats.runsStarted,
              stats.gameOvers + (GameManager::CurrentState() == GameState::InMenus ? 0 : 1));
}

// The figure after " key=" in the summary line, up to the next space.
std::string SummaryField(const std::string& output, const std::string& key) {
    const std::size_t at = output.find(" " + key + "=");
    if (at == std::string::npos) return {};
    const std::size_t start = at + key.size() + 2;
    return output.substr(start, output.find_first_of(" \n", start) - start);
}

std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    if (list == "-") return items;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');) items.push_back(item);
    return items;
}

// The real launch: its summary line names every run with its distance and highest section, and
// the crashes add up to the continues, the game overs and at most one crash still on its screen.
TEST(AutopilotTest, TheHeadlessSummaryListsEveryRun) {
    const Testing::TempFolder data("autopilot-summary");
    const std::string command =
        std::string("env SDL_AUDIODRIVER=dummy ") + SPIRALRUN_EXECUTABLE +
        " --headless --autopilot --difficulty hard --seed 3 --seconds 120 --data-dir " +
        data.path().string() + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
    ASSERT_EQ(pclose(pipe), 0) << output;

    const int runs = std::stoi(SummaryField(output, "runs"));
    const int crashes = std::stoi(SummaryField(output, "crashes"));
    const int continues = std::stoi(SummaryField(output, "continues"));
    const int gameOvers = std::stoi(SummaryField(output, "game_overs"));
    const std::vector<std::string> distances = SplitList(SummaryField(output, "run_distances"));
    const std::vector<std::string> sections = SplitList(SummaryField(output, "run_sections"));
    ASSERT_GE(runs, 2) << output;
    ASSERT_EQ(distances.size(), static_cast<std::size_t>(runs)) << output;
    ASSERT_EQ(sections.size(), static_cast<std::size_t>(runs)) << output;
    for (int i = 0; i < runs; ++i) {
        const bool last = i == runs - 1;
        EXPECT_EQ(distances[i].back() == '+', last && gameOvers < runs) << "run " << i << "\n" << output;
        EXPECT_GT(std::stof(distances[i]), 0.0f) << output;
        EXPECT_GE(std::stoi(sections[i]), 1) << output;
        EXPECT_LE(std::stoi(sections[i]), 6) << output;
    }
    EXPECT_GE(gameOvers, runs - 1) << "the bot never quits a run" << output;
    EXPECT_GE(crashes - continues - gameOvers, 0) << output;
    EXPECT_LE(crashes - continues - gameOvers, 1) << output;
    EXPECT_EQ(SummaryField(output, "distance"), distances.back().substr(0, distances.back().find('+')))
        << output;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

TEST(AutopilotTest, EasyRunsGoFartherThanHardOnesAndTheRunsReachEverySection) {
    if (sanitized) {
        GTEST_SKIP() << "sixty whole runs take minutes under the sanitizers; the ten-minute autopilot game "
                        "test already takes the bot through runs, crashes and the menus there";
    }
    const std::vector<std::string> difficulties{"easy", "medium", "hard"};
    std::vector<std::unique_ptr<ChildGame>> children;
    for (const std::string& difficulty : difficulties)
        children.push_back(std::make_unique<ChildGame>([&] { return PlaySeeds(difficulty); }));
    std::set<int> sectionsReached;
    std::vector<float> medians;
    for (std::size_t i = 0; i < difficulties.size(); ++i) {
        const Played played = Parse(children[i]->Finish());
        ASSERT_EQ(played.failure, "") << difficulties[i];
        ASSERT_EQ(played.distances.size(), static_cast<std::size_t>(seedsPerDifficulty)) << difficulties[i];
        medians.push_back(Median(played.distances));
        sectionsReached.insert(played.sectionsReached.begin(), played.sectionsReached.end());
        std::string list;
        for (float d : played.distances) list.append(" ").append(std::to_string(static_cast<int>(d)));
        std::printf("%s: median %.0f, runs%s\n", difficulties[i].c_str(), medians.back(), list.c_str());
    }
    EXPECT_GT(medians[0], medians[2]) << "median run distance on easy against hard";
    const int runSections = 6;
    for (int section = 1; section <= runSections; ++section) {
        EXPECT_TRUE(sectionsReached.count(section)) << "no run reached section " << section;
    }
}

struct SteeringCase {
    const char* platform;
    bool tilt;  // the stored steering: tilt, or touch as a fresh installation has it
};

constexpr int phoneSeeds = 4;
constexpr double phoneRunSeconds = 60;

// One run per seed on medium, each until its crash or for `phoneRunSeconds`: the distances flown.
std::string PlayPhoneRuns(const SteeringCase& c) {
    Testing::LaunchFixture launch;
    App::Options options = Autopilot("medium", 1);
    options.platform = c.platform;
    Testing::GameRunner game(options);
    Tol::TolPlayerPrefs::SetInt(Tol::TolController::controlsKey, c.tilt ? 1 : 0);
    Halvex::Spiralrun::Course::LaunchSeed(std::nullopt);  // each run a course of its own seed
    std::string lines;
    const auto& runs = RunStatistics::Instance().runs;
    for (int seed = 1; seed <= phoneSeeds; ++seed) {
        Engine::Random::InitState(static_cast<std::uint64_t>(seed));
        const auto run = static_cast<std::size_t>(seed);
        if (!game.StepUntil([&] { return runs.size() >= run; }, 30)) return "failed: no run started\n";
        game.StepUntil([&] { return runs[run - 1].ended; }, phoneRunSeconds);
        lines += std::to_string(runs[run - 1].distance) + " 1\n";
        if (!runs[run - 1].ended) {
            GameManager::instance->QuitGame();  // on to the next seed from the menus
            game.Step();
        }
    }
    return lines;
}

// The bot plays a phone as its player does, by a finger on either half or by the tilt the player
// chose, so headless phone runs fly about as far as the desktop's.
TEST(AutopilotTest, OnAPhoneItSteersByTouchOrTiltAndFliesAboutAsFarAsOnTheDesktop) {
    const SteeringCase cases[] = {{"desktop", false}, {"android", false}, {"android", true}, {"ios", true}};
    std::vector<std::unique_ptr<ChildGame>> children;
    for (const SteeringCase& c : cases)
        children.push_back(std::make_unique<ChildGame>([&c] { return PlayPhoneRuns(c); }));
    std::vector<float> medians;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Played played = Parse(children[i]->Finish());
        const std::string name = std::string(cases[i].platform) + (i == 0          ? ""
                                                                   : cases[i].tilt ? " tilt"
                                                                                   : " touch");
        ASSERT_EQ(played.failure, "") << name;
        ASSERT_EQ(played.distances.size(), static_cast<std::size_t>(phoneSeeds)) << name;
        medians.push_back(Median(played.distances));
        std::string list;
        for (float d : played.distances) list.append(" ").append(std::to_string(static_cast<int>(d)));
        std::printf("%s: median %.0f, runs%s\n", name.c_str(), medians.back(), list.c_str());
        if (i > 0) {
            EXPECT_GT(medians.back(), 0.5f * medians[0]) << name << " against the desktop";
        }
    }
}

}  // namespace
