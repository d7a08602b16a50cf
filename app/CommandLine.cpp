/*
 * Turns argv into an Options value or an exit code. Parse() declares the options with their help
 * texts and validators, lets CLI11 fill the fields, then checks what a validator on one option
 * does not cover here: the two sides of the size, and what goes together with --screenshot. A
 * refused value ends as a CLI11 parse error, so a single handler prints the line and sets the
 * code. Settings whose absence matters pass through locals and reach their optional fields only
 * when the option was given.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <regex>

#include "engine/system/Application.h"
#include "game/content/ProductName.h"

namespace App {

namespace {

// "1280x720" into width and height.
std::string ParseSize(const std::string& text, Options& options) {
    // At most five digits a side keeps std::stoi from overflowing. The pattern still lets 10x99999
    // through, which is why the range is checked after it.
    static const std::regex pattern(R"(^([0-9]{2,5})x([0-9]{2,5})$)");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) return "expected WIDTHxHEIGHT, like 1280x720";
    options.width = std::stoi(match[1].str());
    options.height = std::stoi(match[2].str());
    if (options.width < 64 || options.height < 64 || options.width > 16384 || options.height > 16384) {
        return "each side must be between 64 and 16384";
    }
    // An empty string means success, the same convention CLI11 validators use.
    return {};
}

// After the options: the files, the environment and the exit codes. The man page is made from this
// help, so it says everything a player might look up there.
std::string Footer() {
    // The folder name is derived from the product name, so the help follows if that name changes.
    const std::string folder = Engine::Application::DataFolderName(Halvex::Spiralrun::productName);
    const std::string dataFolder = "  $XDG_DATA_HOME/" + folder + "/, else ~/.local/share/" + folder + "/\n";
    return "Files:\n" + dataFolder +
           "      the data folder: settings and records (prefs.sqlite3), F12's screenshots/, the\n"
           "      leaderboard and the reminders; --data-dir replaces it\n"
           "  /usr/share/spiralrun/assets/\n"
           "      the scenes, textures, sounds, translations and settings the game plays from (under\n"
           "      the prefix it was installed to)\n"
           "\n"
           "Environment:\n"
           "  SPIRALRUN_ASSETS_DIR  play from this assets folder instead of the installed one\n"
           "  XDG_DATA_HOME         where the data folder is made\n"
           "  SDL_VIDEODRIVER, SDL_AUDIODRIVER\n"
           "                        SDL's window and sound drivers, e.g. offscreen and dummy\n"
           "\n"
           "Exit status:\n"
           "  0  the game ended, or --help or --version was given\n"
           "  1  it could not start: no assets, a broken scene file, no display without --headless\n"
           "  2  a bad option or value\n";
}

// A bounded positive number: NaN slips through a plain "> 0" check, a value past the range would overflow
// the frame count, and the message names the bounds in a few digits.
CLI::Validator PositiveUpTo(double most, bool whole) {
    // The cast drops the six decimals that std::to_string gives a double: the limit reads 604800,
    // not 604800.000000.
    const std::string range = std::string(whole ? "a whole number" : "a number") + " above 0 and at most " +
                              std::to_string(static_cast<long long>(most));
    return CLI::Validator(
        [most, whole, range](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // strtod stops at the first character it cannot use, so the whole text counts as a
            // number only if it stopped at the very end: "60s" stops at the "s" and is refused.
            const bool parsed = !text.empty() && end == text.c_str() + text.size();
            if (parsed && std::isfinite(value) && value > 0 && value <= most &&
                (!whole || value == std::floor(value)))
                return {};
            // Only the first 40 characters are echoed, to keep the message to one readable line.
            return "expected " + range + ", got '" + text.substr(0, 40) + (text.size() > 40 ? "...'" : "'");
        },
        range);
}

// A decimal whole number that fits in 64 bits: the converter alone would take "-1" as the largest
// seed and a number too large for 64 bits as another one.
CLI::Validator SeedNumber() {
    const std::string range =
        "a whole number from 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max());
    return CLI::Validator(
        [range](std::string& text) -> std::string {
            std::uint64_t value = 0;
            const char* last = text.data() + text.size();
            // For an unsigned type from_chars takes no sign and no leading space, and it reports
            // overflow, so "-1", "+1" and 18446744073709551616 all fail here. The comparison of
            // end with last refuses "12abc".
            const auto [end, error] = std::from_chars(text.data(), last, value);
            if (!text.empty() && error == std::errc{} && end == last) return {};
            return "expected " + range + ", got '" + text.substr(0, 40) + (text.size() > 40 ? "...'" : "'");
        },
        range);
}

// Combinations that would otherwise be ignored or never end.
void CheckTogether(const Options& o, const CLI::Option& screenshot) {
    // The count tells an option that was not given from one given with an empty name; the string
    // is empty in both cases.
    if (screenshot.count() == 0) return;
    if (o.screenshot.empty())
        throw CLI::ValidationError("--screenshot", "needs the name of the PNG file to write");
    if (o.headless) {
        throw CLI::ValidationError("--screenshot",
                                   "renders the window's frames, so it cannot be used with --headless");
    }
}

}  // namespace

ParseResult CommandLine::Parse(int argc, const char* const* argv) {
    ParseResult result;
    // CLI11 writes through this reference straight into the result, so an option that is not given
    // keeps the default from Options.
    Options& o = result.options;
    CLI::App app{std::string(Halvex::Spiralrun::productName) +
                     ": a craft rides an endlessly curving tube. Roll around its wall to dodge the\n"
                     "obstacles, pass the gates that raise the speed, and chase your record distance.",
                 "spiralrun"};
    app.set_version_flag("--version", std::string("spiralrun ") + SPIRALRUN_VERSION);
    app.footer(Footer());
    // These locals hold what needs another step after parsing: the size is split into two fields,
    // and a plain 0 could not tell a missing --seed from --seed 0.
    std::string size;
    double seconds = 0;
    unsigned long long seed = 0;
    app.add_option("--scene", o.scene, "scene under assets/scenes/ (default: the game)");
    app.add_flag("--headless", o.headless, "no window and no sound card; prints a summary line");
    app.add_flag("--autopilot", o.autopilot, "a bot steers and presses the menu buttons");
    // Validators see the raw text before it is converted, so "nan" or 700000 is refused before it
    // reaches the variable.
    auto* secondsOption = app.add_option("--seconds", seconds, "simulated seconds to run")
                              ->check(PositiveUpTo(Options::maxSeconds, false));
    app.add_option("--difficulty", o.difficulty, "easy, medium or hard")
        ->check(CLI::IsMember({"easy", "medium", "hard"}));
    auto* seedOption = app.add_option("--seed", seed, "seed of the random numbers")->check(SeedNumber());
    app.add_option("--platform", o.platform, "android, ios or desktop")
        ->check(CLI::IsMember({"android", "ios", "desktop"}));
    app.add_option("--data-dir", o.dataDir, "folder for saved data");
    auto* screenshotOption = app.add_option("--screenshot", o.screenshot, "write a PNG of the last frame");
    app.add_option("--frames", o.frames, "frames to render before the screenshot")
        ->check(PositiveUpTo(Options::maxFrames, true));
    app.add_option("--size", size, "window size, WIDTHxHEIGHT");
    app.add_flag("--fullscreen", o.fullscreen, "start in fullscreen");
    app.add_flag("--list-notifications", o.listNotifications, "print the scheduled reminders and exit");
    auto* dailyOption = app.add_flag("--daily", o.daily, "ride today's course (the same for everyone today)");
    // A replay brings its own course, which today's course would contradict, and the bot would
    // press keys of its own. The --autopilot flag must be added before this, because excludes()
    // looks it up by name.
    app.add_option("--replay", o.replay,
                   "play a replay file again; headless, exit 1 unless it ends as recorded")
        ->excludes(dailyOption)
        ->excludes("--autopilot");
    app.add_flag("--trace-startup", o.traceStartup, "log each start-up step with its milliseconds");
    // The requests for help and version derive from ParseError in CLI11, so their handlers must
    // stand before the general one; otherwise --help would leave with 2 instead of 0.
    try {
        app.parse(argc, argv);
        if (!size.empty()) {
            // Set even when the given size equals the default, so an explicit 1280x720 can be told
            // from no --size at all.
            o.sizeGiven = true;
            if (std::string problem = ParseSize(size, o); !problem.empty()) {
                throw CLI::ValidationError("--size", problem);
            }
        }
        // Runs once all options are read, and inside the try block so that its errors reach the
        // handler below.
        CheckTogether(o, *screenshotOption);
    } catch (const CLI::CallForHelp& help) {
        std::fputs(app.help().c_str(), stdout);
        result.exitCode = 0;
        return result;
    } catch (const CLI::CallForVersion& version) {
        std::printf("%s\n", version.what());
        result.exitCode = 0;
        return result;
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "spiralrun: %s (see --help)\n", error.what());
        result.exitCode = 2;
        return result;
    }
    // Left empty when not given, so that the caller picks its own default: Game::Play() takes 60
    // seconds when headless and 0 for a window.
    if (secondsOption->count() > 0) o.seconds = seconds;
    if (seedOption->count() > 0) o.seed = seed;
    return result;
}

}  // namespace App
