#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include "server/Resimulation.h"

namespace Server {

// Re-simulates a replay in a child process: `executable --resimulate FILE --data-dir FOLDER`, the
// replay and the child's data folder under `scratch`, removed afterwards. A child that outlives
// `timeoutSeconds` is killed, and the run is refused.
class ReplayVerifier {
public:
    ReplayVerifier(std::filesystem::path executable, std::filesystem::path scratch, int timeoutSeconds);

    [[nodiscard]] Resimulation::Outcome Verify(const std::string& replayBytes);

private:
    std::filesystem::path executable_;
    std::filesystem::path scratch_;
    int timeoutSeconds_;
    std::atomic<unsigned> next_{0};
};

}  // namespace Server
