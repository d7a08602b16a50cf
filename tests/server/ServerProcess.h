#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace Testing {

// The shipped server as a process of its own on a free port of 127.0.0.1, on `db` (an SQLite file or
// a PostgreSQL URI), with the remote settings of `folder`, stopped with the test. What it prints goes
// to `folder`/server-N.out.
class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& folder, const std::string& db,
                  const std::vector<std::string>& extra = {"--workers", "1"}) {
        static int started = 0;
        const std::string config = (folder / "remote-config.json").string();
        std::ofstream(config) << R"({"shareURL": "https://example.org/from-the-server"})";
        const std::string out = (folder / ("server-" + std::to_string(started++) + ".out")).string();
        std::vector<std::string> args = {
            SPIRALRUN_SERVER_EXECUTABLE, "--db", db, "--listen", "127.0.0.1:0", "--config", config};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // It says where it listens once it does.
        static const std::regex listening(R"(listening on 127\.0\.0\.1:([0-9]+))");
        for (int tries = 0; tries < 400 && port_.empty(); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream in(out);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::smatch match;
            if (std::regex_search(text, match, listening)) port_ = match[1].str();
        }
    }
    ~ServerProcess() { Stop(SIGTERM); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    [[nodiscard]] bool Listening() const { return !port_.empty(); }
    [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + port_; }
    [[nodiscard]] unsigned short Port() const { return static_cast<unsigned short>(std::stoi(port_)); }
    [[nodiscard]] pid_t Pid() const { return pid_; }
    // SIGKILL: the process goes at once, in the middle of whatever it was doing.
    void Kill() { Stop(SIGKILL); }

private:
    void Stop(int signal) {
        if (pid_ <= 0) return;
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }

    pid_t pid_ = 0;
    std::string port_;
};

}  // namespace Testing
