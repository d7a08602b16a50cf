/*
 * Turns the command line into an Options value or an exit code. Parse declares the options to
 * CLI11, some with validators that judge a value's text before it is converted, then lets the
 * library fill the fields and a few locals. The window size and the use of --screenshot with other
 * options are checked afterwards inside the same try block, so they fail like any other bad value,
 * with one error line and exit code 2. The caller must look at the exit code first: when it is
 * set, the options may be only partly filled.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <regex>

#include "app/HelpFormatter.h"
#include "engine/core/Log.h"
#include "engine/system/Application.h"
#include "engine/system/InputGates.h"
#include "game/content/ProductName.h"

namespace App {

namespace {

// "1280x720" into width and height.
std::string ParseSize(const std::string& text, Options& options) {
    // Two to five digits a side keep the numbers below 100000, so std::stoi cannot overflow. The
    // range check is still needed: 20000x720 fits the pattern and is refused for its width.
    static const std::regex pattern(R"(^([0-9]{2,5})x([0-9]{2,5})$)");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) return "expected WIDTHxHEIGHT, like 1280x720";
    options.width = std::stoi(match[1].str());
    options.height = std::stoi(match[2].str());
    if (options.width < 64 || options.height < 64 || options.width > 16384 || options.height > 16384) {
        return "each side must be between 64 and 16384";
    }
    // An empty string means success, as in CLI11's validators.
    return {};
}

// After the options: the files, the environment and the exit codes, each a name and its meaning
// indented as help2man needs to make the man page's tagged paragraphs of them.
std::string Footer() {
    const std::string folder = Engine::Application::DataFolderName(Halvex::Spiralrun::productName);
    return "Files:\n"
           "  $XDG_DATA_HOME/" +
           folder +
           "/\n"
           "                        the data folder (~/.local/share/" +
           folder +
           "/ without\n"
           "                        XDG_DATA_HOME): settings and record (prefs.sqlite3),\n"
           "                        leaderboard.sqlite3, replays/, F12's screenshots/, shares/ and\n"
           "                        the reminders; --data-dir replaces it\n"
           "  $XDG_CACHE_HOME/" +
           folder +
           "/\n"
           "                        the music and sounds rendered at the first launch, about 16 MB\n"
           "                        (~/.cache/" +
           folder +
           "/ without XDG_CACHE_HOME);\n"
           "                        deleted, it is rendered again, a few seconds of the next launch\n"
           "  /usr/share/spiralrun/assets/\n"
           "                        the scenes, textures, sounds, translations and settings the game\n"
           "                        plays from (under the prefix it was installed to)\n"
           "\n"
           "Environment:\n"
           "  SPIRALRUN_ASSETS_DIR  play from this assets folder instead of the installed one\n"
           "  SPIRALRUN_TODAY       the date (YYYY-MM-DD) whose course --daily rides, instead of today's\n"
           "  XDG_DATA_HOME         where the data folder is made\n"
           "  XDG_CACHE_HOME        where the rendered music is kept\n"
           "  SDL_VIDEODRIVER       SDL's window driver, e.g. x11, wayland or offscreen (no display)\n"
           "  SDL_AUDIODRIVER       SDL's sound driver, e.g. pulseaudio, alsa or dummy (no sound card)\n"
           "  SDL_VIDEO_X11_WMCLASS, SDL_VIDEO_WAYLAND_WMCLASS\n"
           "                        the window's class, by default the desktop entry's name\n"
           "\n"
           "Exit status:\n"
           "  0  the game ended, or --help or --version was given, or --submit's run was accepted\n"
           "  1  it could not start: no assets, a broken scene file, no display without --headless;\n"
           "     or a --replay that did not end as recorded; or --submit's run was refused or not sent\n"
           "  2  a bad option or value\n";
}

// A bounded positive number: NaN slips through a plain "> 0" check, a value past the range would overflow
// the frame count, and the message names the bounds in a few digits.
CLI::Validator PositiveUpTo(double most, bool whole) {
    // The cast drops the decimals std::to_string would print for a double: 604800, not
    // 604800.000000.
    const std::string range = std::string(whole ? "a whole number" : "a number") + " above 0 and at most " +
                              std::to_string(static_cast<long long>(most));
    // The lambda holds copies of most, whole and range, since CLI11 calls it during parsing, after
    // this function has returned. It returns an empty string to accept; any other text is the
    // error. The range passed at the end also serves as the validator's description.
    return CLI::Validator(
        [most, whole, range](std::string& text) -> std::string {
            // strtod stops at the first character it cannot use, so end must reach the end of the
            // text: 5s is refused. It also reads inf and nan, hence the isfinite test. With whole
            // set, 2.5 fails because its floor is 2.
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            const bool parsed = !text.empty() && end == text.c_str() + text.size();
            if (parsed && std::isfinite(value) && value > 0 && value <= most &&
                (!whole || value == std::floor(value)))
                return {};
            // At most 40 characters of the value are repeated, so a huge argument cannot flood the
            // message.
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
            // For an unsigned number from_chars takes no sign and no leading space, and it reports
            // overflow instead of wrapping: 18446744073709551616, one past the largest, gives an
            // error. The end check refuses 12abc, of which only 12 is read.
            std::uint64_t value = 0;
            const char* last = text.data() + text.size();
            const auto [end, error] = std::from_chars(text.data(), last, value);
            if (!text.empty() && error == std::errc{} && end == last) return {};
            return "expected " + range + ", got '" + text.substr(0, 40) + (text.size() > 40 ? "...'" : "'");
        },
        range);
}

// Combinations that would otherwise be ignored or never end.
void CheckTogether(const Options& o, const CLI::Option& screenshot) {
    // Asks whether the option was given, not whether the name is empty, so an explicit empty name
    // reaches the check below instead of passing as absent.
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
    Options& o = result.options;
    CLI::App app{std::string(Halvex::Spiralrun::productName) +
                     ": a craft rides an endlessly curving tube. Roll around its wall to dodge the\n"
                     "obstacles, pass the gates that raise the speed, and chase your record distance.",
                 "spiralrun"};
    app.formatter(std::make_shared<HelpFormatter>());
    app.set_help_flag("-h,--help", "print this help and exit");
    app.set_version_flag("--version", std::string("spiralrun ") + SPIRALRUN_VERSION,
                         "print the version and exit");
    app.footer(Footer());
    // These three are bound by reference and filled during parsing; they reach the options
    // afterwards, so that seconds and seed can stay unset there when left out.
    std::string size;
    double seconds = 0;
    unsigned long long seed = 0;
    app.add_option("--scene", o.scene, "play assets/scenes/NAME.json instead of the game")
        ->option_text("NAME");
    app.add_flag("--headless", o.headless, "no window and no sound card; prints one summary line at the end");
    app.add_flag("--autopilot", o.autopilot, "a bot steers and presses the menu buttons (not with --replay)");
    auto* secondsOption =
        app.add_option("--seconds", seconds, "end after N simulated seconds (at most 604800)")
            ->check(PositiveUpTo(Options::maxSeconds, false))
            ->option_text("N");
    // Only these exact words pass. The autopilot's fourth choice, daily, is not offered here:
    // Game::Start passes it when --daily is set.
    app.add_option("--difficulty", o.difficulty, "the course the autopilot picks (default medium)")
        ->check(CLI::IsMember({"easy", "medium", "hard"}))
        ->option_text("easy|medium|hard");
    auto* seedOption =
        app.add_option("--seed", seed, "ride course N, the same on every run (a 64-bit number)")
            ->check(SeedNumber())
            ->option_text("N");
    // Game::ApplyPlatformOptions acts on android and ios only; desktop is accepted and changes
    // nothing there, like leaving the option out.
    app.add_option("--platform", o.platform,
                   "play as the phone builds do, to try them on a desktop: touch, tilt\n"
                   "on Q/E, their menus and services (default desktop)")
        ->check(CLI::IsMember({"android", "ios", "desktop"}))
        ->option_text("android|ios|desktop");
    // An empty name would quietly mean the default folder, the very one --data-dir is given to avoid.
    app.add_option("--data-dir", o.dataDir, "keep settings, records and replays in DIR")
        ->check(CLI::Validator(
            [](const std::string& folder) -> std::string {
                return folder.empty() ? "needs the name of a folder, not an empty one" : "";
            },
            ""))
        ->option_text("DIR");
    auto* screenshotOption =
        app.add_option("--screenshot", o.screenshot, "write the last of --frames frames as a PNG, then quit")
            ->option_text("FILE");
    // Counts only with --screenshot: without it Game::Play sets the loop's frame count to 0.
    app.add_option("--frames", o.frames, "frames to render before the screenshot (default 1)")
        ->check(PositiveUpTo(Options::maxFrames, true))
        ->option_text("N");
    app.add_option("--size", size, "the window's size, e.g. 1280x720")->option_text("WxH");
    app.add_flag("--fullscreen", o.fullscreen, "start in fullscreen (F11 switches)");
    app.add_flag("--list-notifications", o.listNotifications, "print the scheduled reminders and exit");
    auto* dailyOption =
        app.add_flag("--daily", o.daily, "ride today's course, the same for everyone (not with --replay)");
    // A name given to excludes must already be registered, or CLI11 throws here, outside the try
    // block; --autopilot therefore comes earlier, and --replay comes before --submit. The ban
    // works both ways, whichever option stands first on the command line.
    app.add_option("--replay", o.replay,
                   "play a replay file's run again; with --headless, exit 1 unless it\n"
                   "ends as recorded (not with --autopilot or --daily)")
        ->excludes(dailyOption)
        ->excludes("--autopilot")
        ->option_text("FILE");
    app.add_flag("--trace-startup", o.traceStartup, "log each start-up step with its milliseconds");
    // A query or fragment is refused because Game::UseServer appends a path to this text, which
    // would then end up inside the query or fragment.
    auto* serverOption =
        app.add_option("--server", o.server,
                       "the game's server, e.g. https://runs.example.org (default: none, offline)")
            ->check(CLI::Validator(
                [](const std::string& url) -> std::string {
                    if (Engine::InputGates::IsOpenableUrl(url) &&
                        url.find_first_of("?#") == std::string::npos)
                        return {};
                    return "expected an http or https URL, like https://runs.example.org";
                },
                ""))
            ->option_text("URL");
    app.add_option("--submit", o.submit,
                   "send a replay file to --server, wait for its verdict and print it in\n"
                   "one line; exit 0 when accepted (not with --replay)")
        ->needs(serverOption)
        ->excludes("--replay")
        ->option_text("FILE");
    // The order of the handlers matters: the help and version exceptions derive from ParseError
    // too, so the general handler placed first would turn --help into an error with exit code 2.
    try {
        app.parse(argc, argv);
        if (!size.empty()) {
            o.sizeGiven = true;
            // Throwing CLI11's own error type sends a bad size to the ParseError handler below.
            if (std::string problem = ParseSize(size, o); !problem.empty()) {
                throw CLI::ValidationError("--size", problem);
            }
        }
        // Runs after parsing, when --headless is known wherever it stood on the command line.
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
        Engine::Log::ToTerminal(std::string("spiralrun: ") + error.what() + " (see --help)");
        result.exitCode = 2;
        return result;
    }
    // Copied only when given, judged by count and not by value: --seed 0 is a valid course and
    // must not look like a missing seed, for which Game::Start takes the clock.
    if (secondsOption->count() > 0) o.seconds = seconds;
    if (seedOption->count() > 0) o.seed = seed;
    return result;
}

}  // namespace App
