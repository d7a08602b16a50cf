/*
 * Starts the server, or re-simulates a single replay when the options name one. Serve checks
 * libsodium, the assets and the remote settings before it opens the store, then builds the
 * verifier, the workers, the API and the HTTP server, each on top of the earlier ones. The API
 * gets a callback that wakes a worker. Failures end in a line on stderr and exit code 1.
 */
#include <sodium.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "app/AllTypes.h"
#include "app/Game.h"
#include "engine/reflect/SceneLoadError.h"
#include "engine/scene/AssetDatabase.h"
#include "game/replay/SimulationVersion.h"
#include "server/Api.h"
#include "server/HttpServer.h"
#include "server/ReplayVerifier.h"
#include "server/Resimulation.h"
#include "server/ServerOptions.h"
#include "server/SqlRunStore.h"
#include "server/SystemClock.h"
#include "server/VerificationWorkers.h"

namespace {

// The remote settings file, checked to be JSON before anyone is served it.
std::string RemoteConfig(const std::string& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The iterators read the buffer without changing the stream's state, so this catches a file
    // that did not open. The text is returned either way; the caller has to look at problem first.
    if (!in && !in.eof())
        problem = file + ": cannot be read";
    else if (!nlohmann::json::accept(text))
        problem = file + ": not JSON";
    return text;
}

// Where replays wait for their re-simulation: the folder given, or one beside an SQLite file, or a new
// one of this process's own under the temporary folder.
std::filesystem::path WorkFolder(const Server::ServerOptions& options) {
    std::filesystem::path folder = options.workDir;
    if (folder.empty() && Server::SqlRunStore::IsPostgresUri(options.db)) {
        std::string pattern = (std::filesystem::temp_directory_path() / "spiralrun-server-XXXXXX").string();
        // mkdtemp creates the folder and writes its name over the X's, so pattern then holds the
        // real path.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error(pattern + ": cannot make a work folder; give one with --work-dir");
        return pattern;
    }
    // For data/runs.db this gives data/runs.db.work.
    if (folder.empty())
        folder = std::filesystem::path(options.db).parent_path() /
                 (std::filesystem::path(options.db).filename().string() + ".work");
    std::filesystem::create_directories(folder);
    return folder;
}

int Serve(const Server::ServerOptions& options) {
    // Only a negative result is a failure; 1 means the library was already initialised.
    if (sodium_init() < 0) {
        std::fputs("spiralrun-server: libsodium did not start\n", stderr);
        return 1;
    }
    const std::filesystem::path assets = App::Game::FindAssets();
    if (assets.empty()) {
        std::fputs("spiralrun-server: no game assets; set SPIRALRUN_ASSETS_DIR to the game's assets folder\n",
                   stderr);
        return 1;
    }
    Engine::AssetDatabase::SetRoot(assets);
    std::string problem;
    const std::string config = RemoteConfig(
        options.config.empty() ? (assets / "config/remote-config.json").string() : options.config, problem);
    if (!problem.empty()) {
        std::fprintf(stderr, "spiralrun-server: %s\n", problem.c_str());
        return 1;
    }
    try {
        // These locals are destroyed in reverse order, and that matters: the API goes before the
        // workers its callback wakes, and the workers join their threads while the verifier,
        // metrics and store still exist.
        Server::SystemClock clock;
        // There is one connection for each worker and each HTTP thread, and one for the lease
        // renewal: 2 workers and 4 HTTP threads make 7.
        const std::unique_ptr<Server::SqlRunStore> store =
            Server::SqlRunStore::Open(options.db, options.workers + options.httpThreads + 1);
        const Server::RunAdmission admission(
            Halvex::Spiralrun::SimulationVersion::Current(),
            std::set<std::uint64_t>(options.seededCourses.begin(), options.seededCourses.end()));
        // The link is resolved here because /proc/self means whichever process reads it, so
        // another process would find a different program behind it.
        Server::ReplayVerifier verifier(std::filesystem::canonical("/proc/self/exe"), WorkFolder(options),
                                        300);
        Server::Metrics metrics;
        Server::VerificationWorkers workers(*store, verifier, clock,
                                            {options.workers, Server::VerificationWorkers::UniqueName(),
                                             options.leaseSeconds * 1000, &metrics});
        Server::Api::Settings settings;
        settings.origins = options.origins;
        settings.remoteConfig = config;
        settings.maxQueuedRuns = options.maxQueuedRuns;
        // An addressRate of 5 gives a burst of 150 and a refill every 200 ms. For rates above 1000
        // the quotient drops below 1, and the floor keeps it at 1 ms.
        settings.addressBurst = 30 * options.addressRate;
        settings.addressRefillMs = std::max<std::int64_t>(1, 1000 / options.addressRate);
        Server::Api api(*store, clock, admission, metrics, settings, [&workers] { workers.Wake(); });
        Server::HttpServer::Limits limits;
        limits.connections = options.maxConnections;
        Server::HttpServer http(api, options.host, options.port, limits);
        sigset_t stop;
        sigemptyset(&stop);
        sigaddset(&stop, SIGINT);
        sigaddset(&stop, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stop, nullptr);
        http.Start(options.httpThreads);
        std::printf("spiralrun-server: listening on %s:%u, simulation %s\n", options.host.c_str(),
                    http.Port(), admission.Simulation().c_str());
        // Output to a pipe or file is buffered in blocks, so without the flush this line would
        // stay unseen while the server runs.
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stop, &signal);
        http.Stop();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "spiralrun-server: %s\n", error.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Server::ServerOptions::Parsed parsed = Server::ServerOptions::Parse(argc, argv);
    // An exit code from parsing ends the program before anything is started.
    if (parsed.exitCode) return *parsed.exitCode;
    if (!parsed.options.resimulate.empty()) {
        // The types are registered before Run, and only on this path; Serve does not register them
        // itself.
        App::RegisterAllTypes();
        return Server::Resimulation::Run(parsed.options.resimulate, parsed.options.dataDir);
    }
    return Serve(parsed.options);
}
