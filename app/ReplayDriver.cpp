#include "app/ReplayDriver.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/system/Application.h"
#include "game/flow/GameManager.h"
#include "game/ui/MenuScreen.h"

namespace App {

namespace {

using Halvex::Spiralrun::GameManager;
using Halvex::Spiralrun::GameState;

// How long the windowed launch keeps showing the run's end.
constexpr int framesShownAfterTheEnd = 120;
// The menus before the run, and each continue's screen and countdown, in simulated seconds.
constexpr double menuSeconds = 10;
constexpr double continueSeconds = 10;

}  // namespace

ReplayDriver::ReplayDriver(std::shared_ptr<const Halvex::Spiralrun::Replay> replay, bool quitWhenDone)
    : replay_(std::move(replay)), quitWhenDone_(quitWhenDone) {}

double ReplayDriver::SecondsNeeded() const {
    return menuSeconds + static_cast<double>(replay_->Steps()) * 0.02 +
           continueSeconds * static_cast<double>(replay_->continues.size() + 1);
}

std::string ReplayDriver::Mismatch() const {
    if (!reached_) return fmt::format("the run ended before its {} recorded steps", replay_->Steps());
    return fmt::format("state {:016x} differs from the recorded {:016x}", hash_, replay_->stateHash);
}

void ReplayDriver::OnFrameBegin() {
    if (done_) {
        if (quitWhenDone_ && ++framesSinceDone_ == framesShownAfterTheEnd) Engine::Application::Quit();
        return;
    }
    GameManager* game = GameManager::instance.Get();
    // The game controller is ready once its first frame has shown the menus.
    if (game == nullptr || GameManager::MenuSystem() == nullptr) return;
    if (!started_) {
        if (GameManager::CurrentState() != GameState::InMenus) return;
        game->PlayReplay(replay_);
        started_ = true;
        return;
    }
    Follow();
}

void ReplayDriver::Follow() {
    GameManager& game = *GameManager::instance;
    if (continuing_) {
        if (GameManager::CurrentState() != GameState::Playing) return;
        continuing_ = false;
    }
    const std::size_t steps = game.recorder.Steps();
    if (game.recorder.Recording() && steps >= replay_->Steps()) {
        reached_ = true;
        End();
        return;
    }
    // A crash: the recorded run either went on from here, or the replay has left it.
    if (GameManager::CurrentState() != GameState::Dead || !game.restartMenu ||
        !game.restartMenu->isActiveAndEnabled()) {
        return;
    }
    const bool continueDue =
        continuesTaken_ < replay_->continues.size() && replay_->continues[continuesTaken_] == steps;
    if (!continueDue) {
        End();
        return;
    }
    ++continuesTaken_;
    continuing_ = true;
    game.Revive();
}

// Said in the log as well, where a browser's page, whose launch never exits, shows it.
void ReplayDriver::End() {
    done_ = true;
    hash_ = GameManager::instance->recorder.StateHash();
    distance_ = GameManager::instance->recorder.Distance();
    if (Matches()) {
        Engine::Log::Info(fmt::format("replay: the run ended in its recorded state {:016x}", hash_));
    } else {
        Engine::Log::Warning("replay: " + Mismatch());
    }
}

}  // namespace App
