/*
 * Writes the replay to a scratch file, starts the game's executable on it and reads the verdict
 * from the child's standard output through a pipe. Verify spawns the child, ReadUntil collects its
 * output up to the deadline, and Resimulation::Parse picks out the outcome line. A child that
 * started is reaped before its files are removed. Calls on one verifier share only the atomic
 * counter that names those files as changing state.
 */
#include "server/ReplayVerifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <vector>

extern char** environ;

namespace Server {

namespace {

// What the child wrote to standard output until it closed it or `deadline` passed.
std::string ReadUntil(int fd, std::chrono::steady_clock::time_point deadline, bool& timedOut) {
    std::string output;
    std::vector<char> buffer(4096);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            return output;
        }
        pollfd ready{fd, POLLIN, 0};
        // A signal or a timeout only goes round again, and the time left is worked out anew, so
        // the deadline does not move.
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got <= 0) return output;
        // A line of outcome is all that is read; a child that floods its output is not kept up with.
        if (output.size() < (1U << 16)) output.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

}  // namespace

ReplayVerifier::ReplayVerifier(std::filesystem::path executable, std::filesystem::path scratch,
                               int timeoutSeconds)
    : executable_(std::move(executable)), scratch_(std::move(scratch)), timeoutSeconds_(timeoutSeconds) {}

Resimulation::Outcome ReplayVerifier::Verify(const std::string& replayBytes) {
    // The process id and the counter keep names apart between processes and threads that share the
    // folder, as in 4711-0.replay.
    const std::string name = std::to_string(getpid()) + "-" + std::to_string(next_++);
    const std::filesystem::path replay = scratch_ / (name + ".replay");
    const std::filesystem::path data = scratch_ / (name + ".data");
    std::error_code error;
    std::filesystem::create_directories(data, error);
    std::ofstream(replay, std::ios::binary) << replayBytes;
    int pipeFds[2];
    // O_CLOEXEC keeps other children spawned meanwhile from inheriting the write end, which would
    // delay the end of output; the copy dup2 makes stays open in this child.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return {false, 0, "the server could not start a verification"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    // The game's own log lines would name the server's scratch files; the outcome line is all it needs.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string program = executable_.string();
    const std::string replayText = replay.string();
    const std::string dataText = data.string();
    std::vector<char*> argv{const_cast<char*>(program.c_str()),    const_cast<char*>("--resimulate"),
                            const_cast<char*>(replayText.c_str()), const_cast<char*>("--data-dir"),
                            const_cast<char*>(dataText.c_str()),   nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own write end must go, or read would never report the end of output.
    close(pipeFds[1]);
    // This outcome stands when posix_spawn returns an error number instead of 0.
    Resimulation::Outcome outcome{false, 0, "the server could not start a verification"};
    if (spawned == 0) {
        bool timedOut = false;
        const std::string output = ReadUntil(
            pipeFds[0], std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds_), timedOut);
        // Killed first, since waitpid would otherwise wait for the child to finish by itself.
        if (timedOut) kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (timedOut) {
            outcome.problem = "the re-simulation took too long";
        } else if (const std::optional<Resimulation::Outcome> parsed = Resimulation::Parse(output)) {
            outcome = *parsed;
        } else {
            outcome.problem = "the re-simulation failed";
        }
    }
    close(pipeFds[0]);
    // Given an error code, a failed removal does not throw, and the verdict still stands.
    std::filesystem::remove(replay, error);
    std::filesystem::remove_all(data, error);
    return outcome;
}

}  // namespace Server
