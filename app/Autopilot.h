#pragma once

#include <string>

#include "engine/core/Math.h"

namespace Engine {
class Button;
class ScriptedInputSource;
}  // namespace Engine

namespace App {

// A bot that plays through the scripted input source only: in a run it sweeps the physics query
// ahead over candidate rolls and steers toward the clearest one; in the menus and on the game-over
// screen it clicks the buttons with the pointer, as a player would. Call Step() once per frame,
// before the frame samples its input.
class Autopilot {
public:
    // `difficulty` is "easy", "medium" or "hard": the difficulty button it presses to start a run.
    Autopilot(Engine::ScriptedInputSource& input, std::string difficulty);

    void Step();

    [[nodiscard]] int runsStarted() const { return runsStarted_; }
    [[nodiscard]] int continuesTaken() const { return continuesTaken_; }

private:
    void Steer();
    void DriveMenus();
    // The visible, interactable button whose click calls `method`, or null.
    [[nodiscard]] static Engine::Button* FindButton(const std::string& method);
    void Click(Engine::Button& button);
    // Free distance ahead along the tube at a roll of `offsetDegrees` from the craft's own.
    [[nodiscard]] static float ClearanceAt(const Engine::Vector3& craft, float offsetDegrees, float reach);

    Engine::ScriptedInputSource& input_;
    std::string difficultyMethod_;
    bool mouseHeld_ = false;
    float menuCooldown_ = 0;
    int runsStarted_ = 0;
    int continuesTaken_ = 0;
};

}  // namespace App
