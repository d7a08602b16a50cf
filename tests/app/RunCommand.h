#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace Testing {

struct CommandOutcome {
    int exitCode = -1;   // -1 when it could not start or did not exit by itself
    std::string output;  // standard output and error together
};

// Runs a shell command to its end, both streams captured.
inline CommandOutcome RunCommand(const std::string& command) {
    CommandOutcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return outcome;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) outcome.output += buffer.data();
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace Testing
