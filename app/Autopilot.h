#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Math.h"

namespace Engine {
class Button;
class ScriptedInputSource;
class TypeInfo;
}  // namespace Engine

namespace Halvex::Spiralrun {
class PlayerControl;
}  // namespace Halvex::Spiralrun

namespace App {

// A bot that plays through the scripted input source only: in a run it sweeps the physics query
// ahead over candidate rolls and steers toward the clearest one, as the platform's player would (the
// keyboard axis on a desktop; on a phone a finger on either half or the device's tilt, whichever
// steering is chosen); in the menus and on the game-over
// screen it clicks the buttons with the pointer, as a player would. It takes about half the
// continues offered, so runs also end on the game-over screen and new ones start from the menu.
// Call Step() once per frame, before the frame samples its input.
class Autopilot {
public:
    // `difficulty` is "easy", "medium", "hard" or "daily": the button it presses to start a run.
    // `seed` decides which continues it takes; the game's own random numbers are left alone.
    Autopilot(Engine::ScriptedInputSource& input, std::string difficulty, std::uint64_t seed);

    void Step();

private:
    void Steer();
    // `input` as the steering input wanted, negative to the left.
    void SteerBy(const Halvex::Spiralrun::PlayerControl& craft, float input);
    // A finger held on the left (-1) or right (1) half, or none (0).
    void TouchSide(int side);
    void StopSteering();
    void DriveMenus();
    void DriveGameOver();
    // The visible, interactable button whose click calls `method` (on a component of type `on`,
    // when given), or null.
    [[nodiscard]] static Engine::Button* FindButton(const std::string& method,
                                                    const Engine::TypeInfo* on = nullptr);
    void Click(Engine::Button& button);
    // Free distance ahead along the tube at a roll of `offsetDegrees` from the craft's own.
    [[nodiscard]] static float ClearanceAt(const Engine::Vector3& craft, float offsetDegrees, float reach);

    Engine::ScriptedInputSource& input_;
    std::string difficultyMethod_;
    bool mouseHeld_ = false;
    int touchedSide_ = 0;
    float menuCooldown_ = 0;
    std::mt19937_64 choices_;
    // Drawn once per game-over screen that offers a continue.
    std::optional<bool> takeContinue_;
};

}  // namespace App
