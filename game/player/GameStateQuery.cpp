/*
 * Keeps one replaceable callback that supplies the game's state; AnswerWith must install it before
 * CurrentState is called, and passing an empty one makes CurrentState throw again.
 */
#include "game/player/GameStateQuery.h"

#include "engine/core/NullReferenceError.h"

namespace Halvex::Spiralrun {

GameStateQuery::Answer GameStateQuery::answer_;

void GameStateQuery::AnswerWith(Answer answer) {
    answer_ = std::move(answer);
}

GameState GameStateQuery::CurrentState() {
    if (!answer_) throw Engine::NullReferenceError("nobody answers for the game's state");
    return answer_();
}

}  // namespace Halvex::Spiralrun
