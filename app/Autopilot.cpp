/*
 * Plays the game by feeding keys, tilt, touches and mouse clicks to a scripted input source. Each
 * step first releases a click made earlier, then goes one of two ways: during a run it casts
 * spheres ahead at a range of rolls and turns the best one into steering, otherwise it lets go of
 * the steering and looks for a button to click. Menu clicks share one cooldown, and a click spans
 * two steps, press and release, so steps must keep coming.
 */
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/scene/ActionList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerControl.h"
#include "game/ui/DifficultyPanel.h"
#include "sdk/ads/AdOverlay.h"

namespace App {
namespace {

using Halvex::Spiralrun::GameManager;
using Halvex::Spiralrun::GameState;

constexpr float candidateStep = 5;     // degrees between candidate rolls
constexpr float candidateReach = 120;  // degrees either way
constexpr float probeRadius = 0.75f;   // a little wider than the craft's own sphere
constexpr float lookAheadSeconds = 1.6f;
constexpr float minimumReach = 40;
constexpr float fullSteerDegrees = 6;   // the error at which the bot steers at full rate
constexpr float steepestTiltInput = 2;  // a quarter of a g at the default sensitivity
constexpr float touchThreshold = 0.5f;  // a finger only steers at full rate: none for small errors
constexpr int steeringFinger = 1;
constexpr float menuClickInterval = 0.6f;  // seconds of real time between clicks, for the transitions
constexpr float adWatchSeconds = 0.5f;
constexpr double continueChance = 0.5;

std::string DifficultyMethod(const std::string& difficulty) {
    if (difficulty == "easy") return "EasyPressed";
    if (difficulty == "hard") return "HardPressed";
    if (difficulty == "daily") return "DailyPressed";
    return "MediumPressed";
}

// Rotates the point about the z axis, along which the probes travel, and keeps z: rolling (0, -3,
// z) by 90 degrees gives (3, 0, z).
Engine::Vector3 Roll(const Engine::Vector3& p, float degrees) {
    const float a = glm::radians(degrees);
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a), p.z};
}

}  // namespace

Autopilot::Autopilot(Engine::ScriptedInputSource& input, std::string difficulty, std::uint64_t seed)
    : input_(input), difficultyMethod_(DifficultyMethod(difficulty)), choices_(seed) {}

void Autopilot::Step() {
    if (mouseHeld_) {
        input_.MouseUp(0);
        mouseHeld_ = false;
    }
    if (!GameManager::instance) return;
    // Forgotten in every state but Dead, so each death draws a new answer and keeps it while it
    // lasts.
    if (GameManager::CurrentState() != GameState::Dead) takeContinue_.reset();
    if (GameManager::CurrentState() == GameState::Playing) {
        Steer();
    } else {
        StopSteering();
        DriveMenus();
    }
}

// Casts a sphere along z from the craft's position rolled by the offset, ignoring the Interactable
// layer. The cast starts half a unit behind the craft, and a hit's distance counts from there;
// without a hit the result is the full reach.
float Autopilot::ClearanceAt(const Engine::Vector3& craft, float offsetDegrees, float reach) {
    static const int obstacles =
        Engine::Physics::DefaultRaycastLayers & ~Engine::LayerMask::GetMask("Interactable");
    const Engine::Vector3 start = Roll(craft, offsetDegrees) - Engine::Vector3(0, 0, 0.5f);
    Engine::RaycastHit hit;
    if (!Engine::Physics::SphereCast(start, probeRadius, {0, 0, 1}, reach, hit, obstacles)) return reach;
    return hit.distance;
}

// Tries rolls on both sides in steps of 5 degrees and steers toward the best score. A candidate
// counts only if its clearance covers the distance flown while rolling there: at speed 50 and
// steer speed 100, 30 degrees cost 30 * 50 / 100 + 2 = 17 units. The first that fails ends its
// side. If straight ahead fails too, nothing is scored and the offset stays 0.
void Autopilot::Steer() {
    Halvex::Spiralrun::PlayerControl* craft = GameManager::Player();
    if (craft == nullptr || craft->crashed) return;
    const float speed = std::max(craft->Speed(), 1.0f);
    const float steer = std::max(craft->SteerSpeed(), 1.0f);
    const float reach = std::max(speed * lookAheadSeconds, minimumReach);
    const Engine::Vector3 position = craft->transform()->position();
    // Z-distance the roll to an offset costs, plus the probe's own margin.
    const auto cost = [&](float offset) { return std::abs(offset) * speed / steer + 2.0f; };

    float bestOffset = 0, bestScore = -1e9f;
    for (int side : {1, -1}) {
        float blockedAt = reach;  // a wall met on the way to wider offsets shuts them off
        for (float offset = 0; offset <= candidateReach; offset += candidateStep) {
            const float signedOffset = static_cast<float>(side) * offset;
            const float clearance = ClearanceAt(position, signedOffset, reach);
            if (clearance < cost(signedOffset)) blockedAt = std::min(blockedAt, clearance);
            if (blockedAt < cost(signedOffset)) break;
            // Each degree costs 0.05 units: 80 clear at 20 degrees scores 79 and beats 78 clear
            // straight ahead. On equal scores the earlier candidate stays.
            const float score = clearance - 0.05f * offset;
            if (score > bestScore) {
                bestScore = score;
                bestOffset = signedOffset;
            }
        }
    }
    // Positive input rolls inside the tube toward larger angles; outside the roll is reversed.
    const float direction = craft->InsideTunnel() ? 1.0f : -1.0f;
    // The input may exceed 1: 15 degrees give 2.5, which SteerBy limits as each device needs. The
    // smallest step, 5 degrees, gives 0.83, already above touchThreshold.
    SteerBy(*craft, direction * bestOffset / fullSteerDegrees);
}

void Autopilot::SteerBy(const Halvex::Spiralrun::PlayerControl& craft, float input) {
    using Halvex::Spiralrun::MobileInputMode;
    if (!Engine::Application::isMobilePlatform()) {
        input_.SetAxisRaw("Horizontal", std::clamp(input, -1.0f, 1.0f));
    } else if (craft.inputMode == MobileInputMode::Accelerometer) {
        // A phone player tilts further for a sharper turn.
        const float steer = std::clamp(input, -steepestTiltInput, steepestTiltInput);
        // Divided by the sensitivity to suit the craft's own setting: at a sensitivity of 8, input
        // 2 becomes a tilt of 0.25.
        input_.SetTilt({steer / craft.accelerometerSensitivity, 0, 0});
    } else {
        TouchSide(std::abs(input) < touchThreshold ? 0 : input < 0 ? -1 : 1);
    }
}

// Acts only on a change of side, so a held finger is not pressed again every frame. Changing
// halves lifts the finger before putting it down again.
void Autopilot::TouchSide(int side) {
    if (side == touchedSide_) return;
    if (touchedSide_ != 0) input_.TouchEnd(steeringFinger);
    touchedSide_ = side;
    if (side == 0) return;
    // Low on either half, clear of the HUD's buttons.
    const float x = static_cast<float>(Engine::Screen::width()) * (side < 0 ? 0.2f : 0.8f);
    input_.TouchBegin(steeringFinger, {x, 0.3f * static_cast<float>(Engine::Screen::height())});
}

void Autopilot::StopSteering() {
    input_.SetAxisRaw("Horizontal", 0.0f);
    input_.SetTilt({0, 0, 0});
    TouchSide(0);
}

void Autopilot::DriveMenus() {
    // Unscaled time keeps the cooldown running when the game's time scale is slowed or stopped.
    menuCooldown_ -= Engine::Time::unscaledDeltaTime();
    if (menuCooldown_ > 0) return;
    // The video overlay lives in the persistent scene, not the game's.
    if (auto* overlay = Engine::SceneManager::Current().FindObjectOfType<Platform::AdOverlay>()) {
        if (Engine::Button* close = overlay->gameObject()->GetComponentInChildren<Engine::Button>()) {
            menuCooldown_ = adWatchSeconds;
            Click(*close);
        }
        return;
    }
    const GameState state = GameManager::CurrentState();
    if (state == GameState::Dead) {
        DriveGameOver();
        return;
    }
    if (state != GameState::InMenus) return;
    // The difficulty button is tried first; until it can be clicked, the bot presses the one that
    // opens its panel. The type narrows that search, since the name Open alone could match another
    // component.
    if (Engine::Button* start = FindButton(difficultyMethod_)) {
        Click(*start);
    } else if (Engine::Button* play = FindButton("Open", &Halvex::Spiralrun::DifficultyPanel::StaticType())) {
        Click(*play);
    }
}

void Autopilot::DriveGameOver() {
    Engine::Button* resume = FindButton("ContinueWithAdvert");
    // Drawn once and kept, because this runs again after each cooldown and repeated draws would
    // soon turn a refusal into a yes. It also gives the dereference below a value whenever resume
    // is set.
    if (resume != nullptr && !takeContinue_)
        takeContinue_ = std::bernoulli_distribution(continueChance)(choices_);
    if (resume != nullptr && *takeContinue_) {
        Click(*resume);
    } else if (Engine::Button* menu = FindButton("OnShowMainMenu")) {
        Click(*menu);
    }
}

Engine::Button* Autopilot::FindButton(const std::string& method, const Engine::TypeInfo* on) {
    const auto aimsAt = [on](const Engine::Action& action) {
        if (on == nullptr) return true;
        // The alive flag is read before the target pointer is used. A dead target, or one that is
        // not a component, does not match a requested type.
        const auto* target = action.target && action.target->alive
                                 ? dynamic_cast<const Engine::Component*>(action.target->target)
                                 : nullptr;
        return target != nullptr && target->Type().IsA(*on);
    };
    Engine::Scene& scene = Engine::SceneManager::Current().ActiveScene();
    for (Engine::Button* button : scene.FindObjectsOfType<Engine::Button>()) {
        if (!button->IsInteractable()) continue;
        for (const Engine::Action& action : button->onClick.actions) {
            if (action.method == method && aimsAt(action)) return button;
        }
    }
    return nullptr;
}

// Presses at the midpoint of two opposite corners: (100, 40) and (300, 100) give (200, 70). The
// release is left to the next Step, through mouseHeld_. Without a RectTransform nothing is pressed
// and the cooldown is untouched.
void Autopilot::Click(Engine::Button& button) {
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(button.transform());
    if (rect == nullptr) return;
    const auto corners = rect->GetWorldCorners();
    const Engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    input_.MoveMouse({centre.x, centre.y});
    input_.MouseDown(0);
    mouseHeld_ = true;
    menuCooldown_ = menuClickInterval;
}

}  // namespace App
