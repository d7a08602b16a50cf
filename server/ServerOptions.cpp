/*
 * Turns the command line into a ServerOptions, or into an exit code for the caller to leave with.
 * CLI11 writes most options straight into their fields, so a field keeps its default until its
 * option is given, while --listen goes through a string that ParseListen splits into host and
 * port. Checks that span options run after the parse and throw CLI11's own errors, so one set of
 * catch blocks handles help, version and bad input alike.
 */
#include "server/ServerOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <regex>
#include <thread>

namespace Server {

namespace {

// "HOST:PORT" with an IPv4 address or a bracketed IPv6 one.
std::string ParseListen(const std::string& text, ServerOptions& options) {
    // Checks the shape only, not that the address exists or is well formed. At most five digits
    // after the colon keep std::stoi from overflowing.
    static const std::regex pattern(R"(^(\[[0-9a-fA-F:.]+\]|[0-9.]+):([0-9]{1,5})$)");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) return "expected HOST:PORT, like 127.0.0.1:8300";
    const int port = std::stoi(match[2].str());
    // Five digits reach 99999, which the cast to unsigned short below would wrap. Port 0 passes.
    if (port > 65535) return "a port is at most 65535";
    std::string host = match[1].str();
    // The brackets only part an IPv6 address from its port: [::1]:8300 gives the host ::1 and the
    // port 8300.
    if (host.front() == '[') host = host.substr(1, host.size() - 2);
    options.host = host;
    options.port = static_cast<unsigned short>(port);
    return {};
}

}  // namespace

ServerOptions::Parsed ServerOptions::Parse(int argc, const char* const* argv) {
    Parsed result;
    ServerOptions& o = result.options;
    // hardware_concurrency may return 0 when it can't tell, and a single thread halves to 0 as
    // well, so at least one worker is kept. Eight threads give four.
    o.workers = std::max(1U, std::thread::hardware_concurrency() / 2);
    CLI::App app{
        "spiralrun-server: the game's online service. Every submitted run is played again in the\n"
        "game's own simulation, and only what that play reaches goes on the boards.",
        "spiralrun-server"};
    app.set_version_flag("--version", "spiralrun-server " SPIRALRUN_VERSION);
    std::string listen;
    app.add_option("--db", o.db,
                   "the SQLite database file (made when missing), or a PostgreSQL database as\n"
                   "postgresql://USER@HOST:PORT/NAME (its password in PGPASSFILE, not here)");
    app.add_option("--listen", listen, "HOST:PORT to listen on (default 127.0.0.1:8300)");
    app.add_option("--config", o.config,
                   "the remote settings file served at /v1/config (default: the game's)");
    app.add_option("--seeded", o.seededCourses, "a seeded course ranked besides the daily one (repeatable)");
    app.add_option("--origin", o.origins,
                   "a browser page's origin allowed to call, e.g. https://play.example (repeatable)");
    app.add_option("--workers", o.workers, "processes re-simulating runs at once")->check(CLI::Range(1, 256));
    app.add_option("--http-threads", o.httpThreads, "threads answering requests")->check(CLI::Range(1, 64));
    app.add_option("--lease", o.leaseSeconds,
                   "seconds a run being verified stays this process's without a sign of life, after\n"
                   "which another server on the same database takes it (default 30)")
        ->check(CLI::Range(1, 3600));
    app.add_option("--address-rate", o.addressRate,
                   "requests a second one address may make, after a burst of 30 seconds' worth; raise\n"
                   "it behind a proxy that hides its clients' addresses (default 4)")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--max-queued", o.maxQueuedRuns,
                   "runs waiting for a worker past which new ones are answered 503 with Retry-After\n"
                   "(default 20000)")
        ->check(CLI::Range(1L, 100000000L));
    app.add_option("--max-connections", o.maxConnections,
                   "open connections past which new ones are answered 503 with Retry-After (default 4096)")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--work-dir", o.workDir,
                   "a folder for the replays being re-simulated (default: beside the SQLite file, or a\n"
                   "new folder under the system's temporary one)");
    // An empty group name keeps these two out of --help. --data-dir is refused unless --resimulate
    // is given with it.
    auto* resimulate = app.add_option("--resimulate", o.resimulate)->group("");
    app.add_option("--data-dir", o.dataDir)->group("")->needs(resimulate);
    // CLI11 reports --help and --version by exceptions that derive from ParseError, so their
    // handlers must stand before the general one, or both would end as errors with code 2.
    try {
        app.parse(argc, argv);
        // ParseListen touches the options only when the whole text is good, and without --listen
        // the host and port keep their defaults.
        if (!listen.empty()) {
            if (const std::string problem = ParseListen(listen, o); !problem.empty())
                throw CLI::ValidationError("--listen", problem);
        }
        // Checked here rather than marked as required on the option, because a process started
        // with --resimulate runs without a database.
        if (o.resimulate.empty() && o.db.empty()) throw CLI::RequiredError("--db");
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        result.exitCode = 0;
    } catch (const CLI::CallForVersion&) {
        std::puts("spiralrun-server " SPIRALRUN_VERSION);
        result.exitCode = 0;
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "spiralrun-server: %s (see --help)\n", error.what());
        result.exitCode = 2;
    }
    // exitCode is empty only when everything parsed. When it is set, the options may be half
    // filled.
    return result;
}

}  // namespace Server
