// The bounded load test of spiralrun-server on loopback (make server-load), on SQLite and on
// PostgreSQL, printing each figure against its floor:
//   verification  runs verified per second per worker core, against the same runs re-simulated
//                 alone on as many cores (the floor: what the simulation itself allows)
//   board read    p50 and p99 of GET /v1/boards/daily/{date}?around= on a board of many players,
//                 while the runs are verified; submission p50 and p99 beside it
//   memory        the server's peak resident size (its worker processes apart)
//   kill          two servers on one database, one SIGKILLed at half the verdicts: runs lost
// The replays are the autopilot's runs of seeded courses, 1 to 5 minutes each, with the autopilot's
// mark taken off so the server ranks them.
// Usage: server_load [--runs N] [--clients N] [--workers N] [--players N]
#include <fmt/format.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "game/replay/ReplayCodec.h"
#include "sdk/online/PlayerKey.h"
#include "server/SqlRunStore.h"
#include "tests/app/RunCommand.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/TestDatabase.h"
#include "tests/server/TestHttpClient.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

struct Settings {
    int runs = 48;
    int clients = 200;
    int workers = 4;
    int players = 20000;  // already on the day's board the clients read
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

std::string Today() {
    const std::time_t now = std::time(nullptr);
    char date[16];
    std::strftime(date, sizeof date, "%F", std::gmtime(&now));
    return date;
}

// Runs `command(i)` for i in [0, count) on `parallel` threads at once.
void InParallel(int count, int parallel, const std::function<void(int, int)>& command) {
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int lane = 0; lane < parallel; ++lane) {
        threads.emplace_back([&, lane] {
            for (int i = next++; i < count; i = next++) command(i, lane);
        });
    }
    for (std::thread& thread : threads) thread.join();
}

int SeedOf(int run) {
    return run + 1;
}

// The autopilot's best run of seeded course `seed`, played for 1 to 5 minutes, its mark taken off.
std::vector<std::string> Record(const std::filesystem::path& folder, const Settings& settings) {
    std::vector<std::string> replays(static_cast<std::size_t>(settings.runs));
    const int parallel = std::max(1U, std::thread::hardware_concurrency() / 2);
    InParallel(settings.runs, parallel, [&](int run, int) {
        const std::string seed = std::to_string(SeedOf(run));
        const std::filesystem::path data = folder / ("player-" + seed);
        const int seconds = 60 + (SeedOf(run) * 53) % 241;
        (void)Testing::RunCommand(
            "env SDL_AUDIODRIVER=dummy " SPIRALRUN_EXECUTABLE " --headless --autopilot --seed " + seed +
            " --seconds " + std::to_string(seconds) + " --data-dir " + data.string());
        std::ifstream in(data / "replays" / ("seed-" + seed + "-medium.replay"), std::ios::binary);
        std::string problem;
        std::optional<Halvex::Spiralrun::Replay> replay = Halvex::Spiralrun::ReplayCodec::Decode(
            {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, problem);
        // A best run that began at a continue is not a run the server ranks: that seed is left out.
        if (!replay) {
            std::fprintf(stderr, "server-load: seed %s left out: %s\n", seed.c_str(), problem.c_str());
            return;
        }
        replay->autopilot = false;
        replays[static_cast<std::size_t>(run)] = Halvex::Spiralrun::ReplayCodec::Encode(*replay);
    });
    std::erase(replays, std::string());
    return replays;
}

// Runs per second per core that the simulation alone reaches: every replay re-simulated by the
// server's own child program, `workers` at once, each on a core of its own.
double SimulationFloor(const std::filesystem::path& folder, const std::vector<std::string>& replays,
                       int workers) {
    const auto start = Clock::now();
    InParallel(static_cast<int>(replays.size()), workers, [&](int run, int lane) {
        const std::filesystem::path file = folder / ("floor-" + std::to_string(run) + ".replay");
        std::ofstream(file, std::ios::binary) << replays[static_cast<std::size_t>(run)];
        (void)Testing::RunCommand("taskset -c " + std::to_string(lane) +
                                  " " SPIRALRUN_SERVER_EXECUTABLE " --resimulate " + file.string() +
                                  " --data-dir " + (folder / ("floor-" + std::to_string(run))).string());
    });
    return static_cast<double>(replays.size()) / SecondsSince(start) / workers;
}

// `players` accepted runs on today's board, put there through the store as verified runs would be.
void FillBoard(const std::string& db, int players) {
    const std::unique_ptr<Server::SqlRunStore> store = Server::SqlRunStore::Open(db, 2);
    for (int i = 0; i < players; ++i) {
        const std::string id = fmt::format("{:032x}", i);
        const std::string player = fmt::format("{:064x}", i);
        store->SeePlayer(player, 0);
        (void)store->AddRun({id, player, "daily/" + Today(), "load", "-", 0, i});
        if (const auto job = store->TakeJob("load", 1, 1)) store->Accept(job->id, (i * 7919) % 100000 / 10.0);
    }
}

void PinTo(pid_t pid, int cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int core = 0; core < cores; ++core) CPU_SET(static_cast<unsigned>(core), &set);
    sched_setaffinity(pid, sizeof set, &set);
}

long PeakKilobytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

std::vector<std::string> Arguments(const Settings& settings, int workers) {
    std::vector<std::string> args = {
        "--workers", std::to_string(workers), "--http-threads", "4",       "--address-rate",
        "100000",    "--max-queued",          "1000000",        "--lease", "3"};
    for (int run = 0; run < settings.runs; ++run) {
        args.emplace_back("--seeded");
        args.push_back(std::to_string(SeedOf(run)));
    }
    return args;
}

struct Figures {
    double verifiedPerCore = 0;
    std::vector<double> boardReads, submissions;
    int lost = 0;
};

// The clients: each submits its share of the runs as a player of its own and reads the day's board
// around itself until every run it sent has its verdict. `onVerdict` hears each verdict.
Figures Load(const std::filesystem::path& folder, const std::vector<std::string>& replays,
             const Settings& settings, const std::vector<unsigned short>& ports,
             const std::function<void(int)>& onVerdict) {
    Figures figures;
    std::mutex lock;
    std::atomic<int> verdicts{0};
    const std::string board = "/v1/boards/daily/" + Today() + "?around=";
    const auto start = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < settings.clients; ++c) {
        clients.emplace_back([&, c] {
            std::string problem;
            const auto key =
                Platform::PlayerKey::LoadOrCreate(folder / ("client-" + std::to_string(c)), problem);
            // A client whose server went away goes to another, as behind a load balancer.
            std::vector<std::unique_ptr<Testing::TestHttpClient>> links;
            for (const unsigned short port : ports)
                links.push_back(std::make_unique<Testing::TestHttpClient>(port));
            std::size_t link = static_cast<std::size_t>(c) % links.size();
            const auto send = [&](const std::string& method, const std::string& target,
                                  const std::string& body) {
                for (std::size_t tries = 0;; ++tries) {
                    const std::vector<std::string> headers =
                        method == "POST" ? key->SignedHeaders(method, target, body, std::time(nullptr))
                                         : std::vector<std::string>{};
                    Testing::TestHttpClient::Reply reply;
                    try {
                        reply = links[link]->Send(method, target, headers, body);
                    } catch (const boost::system::system_error&) {
                        // Nobody listens there any more.
                    }
                    if (reply.status != 0 || tries == links.size()) return reply;
                    link = (link + 1) % links.size();
                }
            };
            std::vector<double> reads, sends;
            std::vector<std::string> pending;
            for (std::size_t run = static_cast<std::size_t>(c); run < replays.size() && key;
                 run += static_cast<std::size_t>(settings.clients)) {
                const auto sent = Clock::now();
                const auto reply = send("POST", "/v1/runs", replays[run]);
                sends.push_back(SecondsSince(sent));
                const std::string id = Json::parse(reply.body, nullptr, false).value("id", "");
                if (!id.empty()) pending.push_back(id);
            }
            while (key && verdicts < static_cast<int>(replays.size()) && SecondsSince(start) < 600) {
                const auto asked = Clock::now();
                const auto reply = send("GET", board + key->PublicHex(), {});
                if (reply.status == 200) reads.push_back(SecondsSince(asked));
                for (auto id = pending.begin(); id != pending.end();) {
                    const auto status = Json::parse(send("GET", "/v1/runs/" + *id, {}).body, nullptr, false)
                                            .value("status", "");
                    if (status != "accepted" && status != "refused") {
                        ++id;
                        continue;
                    }
                    id = pending.erase(id);
                    onVerdict(++verdicts);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            const std::lock_guard<std::mutex> hold(lock);
            figures.boardReads.insert(figures.boardReads.end(), reads.begin(), reads.end());
            figures.submissions.insert(figures.submissions.end(), sends.begin(), sends.end());
            figures.lost += static_cast<int>(pending.size());
        });
    }
    for (std::thread& client : clients) client.join();
    figures.verifiedPerCore = verdicts / SecondsSince(start) / settings.workers;
    return figures;
}

bool Report(const char* what, double value, double goal, bool atMost, const char* unit) {
    const bool met = atMost ? value <= goal : value >= goal;
    std::printf("  %-34s %10.3f %-8s goal %s %.3f  %s\n", what, value, unit, atMost ? "<=" : ">=", goal,
                met ? "met" : "MISSED");
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (name == "--runs") settings.runs = value;
        if (name == "--clients") settings.clients = value;
        if (name == "--workers") settings.workers = value;
        if (name == "--players") settings.players = value;
    }
    const Testing::TempFolder folder("load");
    std::printf("server-load: %d runs of 1-5 min, %d clients, %d worker cores, %d players on the board\n",
                settings.runs, settings.clients, settings.workers, settings.players);
    const std::vector<std::string> replays = Record(folder.path(), settings);
    const double floor = SimulationFloor(folder.path(), replays, settings.workers);
    std::printf("  simulation floor %.3f runs/s per core\n", floor);
    bool met = true;
    for (const char* backEnd : {"sqlite", "postgresql"}) {
        std::printf("%s:\n", backEnd);
        {
            const Testing::TestDatabase db(backEnd);
            FillBoard(db.Uri(), settings.players);
            Testing::ServerProcess server(folder.path(), db.Uri(), Arguments(settings, settings.workers));
            if (!server.Listening()) {
                std::ifstream out(folder.path() / "server-0.out");
                std::fprintf(
                    stderr, "server-load: the server did not start on %s: %s\n", backEnd,
                    std::string{std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>()}
                        .c_str());
                return 2;
            }
            PinTo(server.Pid(), settings.workers);
            const Figures figures = Load(folder.path(), replays, settings, {server.Port()}, [](int) {});
            std::printf("  verified %.3f runs/s per core, %.2fx the floor\n", figures.verifiedPerCore,
                        figures.verifiedPerCore / floor);
            met &= Report("verification / floor", figures.verifiedPerCore / floor, 0.8, false, "x");
            met &= Report("board read p99", Percentile(figures.boardReads, 0.99) * 1000, 20, true, "ms");
            std::printf("  board read p50 %.2f ms over %zu reads; submission p50 %.2f ms, p99 %.2f ms\n",
                        Percentile(figures.boardReads, 0.5) * 1000, figures.boardReads.size(),
                        Percentile(figures.submissions, 0.5) * 1000,
                        Percentile(figures.submissions, 0.99) * 1000);
            std::printf("  server peak memory %.1f MB\n",
                        static_cast<double>(PeakKilobytes(server.Pid())) / 1024);
        }
        const Testing::TestDatabase db(backEnd);
        auto first = std::make_unique<Testing::ServerProcess>(folder.path(), db.Uri(),
                                                              Arguments(settings, settings.workers / 2));
        const Testing::ServerProcess second(folder.path(), db.Uri(),
                                            Arguments(settings, settings.workers / 2));
        std::atomic<bool> killed{false};
        const Figures figures =
            Load(folder.path(), replays, settings, {first->Port(), second.Port()}, [&](int verdicts) {
                if (verdicts >= static_cast<int>(replays.size()) / 2 && !killed.exchange(true)) first->Kill();
            });
        met &= Report("runs lost, one server killed mid-load", figures.lost, 0, true, "runs");
    }
    return met ? 0 : 1;
}
