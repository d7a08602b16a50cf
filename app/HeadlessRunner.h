#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {
class Runtime;
}

namespace App {

class ReplayDriver;

// Steps the loaded scene with a fixed 60 Hz clock for a span of simulated time, then prints one
// summary line: distance, record, sections passed, crashes, runs, continues, game overs, each run's
// distance (a trailing "+" while it still goes on) and highest section, a hash of the final game
// state (for replays to compare), frames, mean and worst frame time.
class HeadlessRunner {
public:
    static constexpr double frameSeconds = 1.0 / 60.0;
    // Returns the process exit code. With a replay it runs until the replay is over and exits 0 only
    // when the run ended in the recorded state; the summary's state is then the replayed run's.
    static int Run(Engine::Runtime& runtime, double seconds, const ReplayDriver* replay = nullptr);
    [[nodiscard]] static std::string Summary(long frames, double meanMs, double worstMs,
                                             std::optional<std::uint64_t> state = std::nullopt);
    // One frame of the runner: the engine's step, then the game's state handed to the run statistics.
    static void StepFrame(Engine::Runtime& runtime);

private:
    static void ObserveGame();
};

}  // namespace App
