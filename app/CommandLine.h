#pragma once

#include <optional>
#include <string>
#include <vector>

namespace App {

// What the player or a script asked for on the command line.
struct Options {
    // A week of simulated time, and about four and a half hours of frames at 60 Hz.
    static constexpr double maxSeconds = 604800;
    static constexpr int maxFrames = 1000000;

    std::string scene;  // empty: the start-up scene
    bool headless = false;
    bool autopilot = false;
    std::optional<double> seconds;
    std::string difficulty = "medium";
    std::optional<unsigned long long> seed;
    std::string platform;  // empty: the machine's own
    std::string dataDir;
    std::string screenshot;
    int frames = 1;
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;  // --size was on the command line
    bool fullscreen = false;
    bool listNotifications = false;
    bool daily = false;         // today's course
    std::string replay;         // a replay file to play again
    bool traceStartup = false;  // one log line per start-up step with its milliseconds
    std::string server;         // the game's server, http(s)://HOST[:PORT]; empty: offline
    std::string submit;         // a replay file to send to the server, then exit
};

// Parses argv with CLI11. Returns the options, or the exit code to leave with (0 after --help or
// --version, 2 after one clear line about a bad option or value).
struct ParseResult {
    Options options;
    std::optional<int> exitCode;
};

class CommandLine {
public:
    static ParseResult Parse(int argc, const char* const* argv);
};

}  // namespace App
