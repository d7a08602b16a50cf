#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/CommandLine.h"
#include "app/EngineModules.h"
#include "app/Game.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/BackgroundWork.h"

namespace Testing {

// The game launched in this process as `spiralrun` launches it with `options` (headless, or in an
// offscreen window with the SDL mixer), in the data folder and with the services that a
// LaunchFixture made ready, then played frame by frame on the headless runner's fixed 60 Hz clock.
// Input comes through the scripted source, as the autopilot's does. Without a seed in the options
// the game plays the same every time, from `defaultSeed`. Work the game does off the frame (a music
// score's render) takes real time, so it is finished before each frame: a busy machine plays the same
// frames as an idle one, the run music starting on the same frame. Going, it saves and closes the store as
// the end of a launch does.
class GameRunner {
public:
    static constexpr double frameSeconds = App::HeadlessRunner::frameSeconds;
    static constexpr unsigned long long defaultSeed = 11;

    // Throws when the game does not start (a missing window, a broken scene: the reason is on stderr).
    explicit GameRunner(App::Options options) {
        if (!options.seed) options.seed = defaultSeed;
        game_ = std::make_unique<App::Game>(std::move(options));
        if (game_->Launch() != 0) throw std::runtime_error("the game did not start; its reason is on stderr");
    }
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Engine::BackgroundWork::CompleteAll();
            App::HeadlessRunner::StepFrame(game_->runtime());
        }
    }
    // Frames for `seconds` of real time, to the nearest frame.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / frameSeconds + 0.5)); }
    // Steps until `done` holds, for at most `seconds`; false when it never did.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / frameSeconds) && !done(); ++i) Step();
        return done();
    }

    [[nodiscard]] Engine::Runtime& runtime() { return game_->runtime(); }
    [[nodiscard]] Engine::Scene& scene() { return game_->runtime().Scenes().ActiveScene(); }
    [[nodiscard]] Engine::ScriptedInputSource& input() { return game_->modules().Script(); }
    [[nodiscard]] App::EngineModules& modules() { return game_->modules(); }
    [[nodiscard]] App::Game& game() { return *game_; }

private:
    std::unique_ptr<App::Game> game_;
};

}  // namespace Testing
