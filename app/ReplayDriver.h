#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/RuntimeModule.h"
#include "game/replay/Replay.h"

namespace App {

// Plays a replay file's run again: once the menus are up it starts the run on the file's course with
// the file's steering, takes the continues where the run took them, and notes the state the run
// reaches after its last recorded step.
class ReplayDriver final : public Engine::RuntimeModule {
public:
    // `quitWhenDone`: the windowed launch closes a moment after the run is over.
    ReplayDriver(std::shared_ptr<const Halvex::Spiralrun::Replay> replay, bool quitWhenDone);

    void OnFrameBegin() override;

    [[nodiscard]] bool Done() const { return done_; }
    // The replay ran all its steps and ended in the recorded state.
    [[nodiscard]] bool Matches() const { return done_ && reached_ && hash_ == replay_->stateHash; }
    [[nodiscard]] std::uint64_t ReplayedHash() const { return hash_; }
    // How far the replayed run came, metres: the game's own figure, whatever the file claims.
    [[nodiscard]] float ReplayedDistance() const { return distance_; }
    // Why the replay does not match, in a few words.
    [[nodiscard]] std::string Mismatch() const;
    // Simulated seconds the run needs, with room for the menus and its continues.
    [[nodiscard]] double SecondsNeeded() const;

private:
    void Follow();
    void End();

    std::shared_ptr<const Halvex::Spiralrun::Replay> replay_;
    bool quitWhenDone_;
    bool started_ = false;
    bool done_ = false;
    bool reached_ = false;  // every recorded step was flown
    std::size_t continuesTaken_ = 0;
    bool continuing_ = false;  // a continue's countdown runs
    std::uint64_t hash_ = 0;
    float distance_ = 0;
    int framesSinceDone_ = 0;
};

}  // namespace App
