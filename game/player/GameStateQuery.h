#pragma once

#include <functional>

#include "game/player/GameState.h"

namespace Halvex::Spiralrun {

// The game's state as the craft and the tube read it. The game manager keeps the state and answers
// here, so what it drives never needs to know it.
class GameStateQuery {
public:
    using Answer = std::function<GameState()>;

    GameStateQuery() = delete;

    static void AnswerWith(Answer answer);
    // Throws Engine::NullReferenceError while nobody answers, as a missing game manager would.
    [[nodiscard]] static GameState CurrentState();

private:
    static Answer answer_;
};

}  // namespace Halvex::Spiralrun
