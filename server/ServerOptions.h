#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Server {

// What `spiralrun-server` was started with.
struct ServerOptions {
    std::string db;       // an SQLite file, or a postgresql:// URI
    std::string workDir;  // where replays wait for their re-simulation; empty: beside an SQLite file
    std::string host = "127.0.0.1";
    unsigned short port = 8300;
    std::string config;  // the remote settings file; empty: the game's own
    std::vector<std::uint64_t> seededCourses;
    std::vector<std::string> origins;
    int workers = 1;
    int httpThreads = 2;
    int leaseSeconds = 30;
    long maxQueuedRuns = 20000;
    int maxConnections = 4096;
    int addressRate = 4;  // requests a second from one address, after a burst of 30 seconds' worth
    // Internal: re-simulate one replay and print its outcome (the server's worker processes).
    std::string resimulate;
    std::string dataDir;

    // Parses argv with CLI11: the options, or the exit code to leave with (0 after --help, 2 after one
    // clear line about a bad option).
    struct Parsed;
    static Parsed Parse(int argc, const char* const* argv);
};

struct ServerOptions::Parsed {
    ServerOptions options;
    std::optional<int> exitCode;
};

}  // namespace Server
