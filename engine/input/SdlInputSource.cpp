/*
 * Turns SDL's event queue into calls on InputState. Each Sample drains the queue through Handle,
 * which offers an event to the current Window first and translates only what the window leaves.
 * Free functions convert SDL's key codes, buttons, coordinates and finger ids to the game's.
 * Devices opened on the way are held in one struct until they are unplugged or the source is
 * destroyed. In a browser build the page's motion and back gesture are read after the queue, so a
 * page tilt replaces a sensor tilt from the same sample.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/input/WebBackGesture.h"
#include "engine/input/WebDeviceMotion.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

namespace Engine {
namespace {

constexpr SDL_Keycode letters = SDLK_a;
constexpr SDL_Keycode digits = SDLK_0;

Key KeyFor(SDL_Keycode code) {
    // The ranges work by offset, so Key must list letters, digits and F1 to F12 in SDL's order
    // without gaps: SDLK_d is 3 past SDLK_a and becomes Key::A + 3.
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - letters));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code - digits));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    static const std::map<SDL_Keycode, Key> table{
        {SDLK_SPACE, Key::Space},         {SDLK_RETURN, Key::Return},
        {SDLK_ESCAPE, Key::Escape},       {SDLK_AC_BACK, Key::Escape},
        {SDLK_BACKSPACE, Key::Backspace}, {SDLK_TAB, Key::Tab},
        {SDLK_DELETE, Key::Delete},       {SDLK_INSERT, Key::Insert},
        {SDLK_HOME, Key::Home},           {SDLK_END, Key::End},
        {SDLK_PAGEUP, Key::PageUp},       {SDLK_PAGEDOWN, Key::PageDown},
        {SDLK_LEFT, Key::LeftArrow},      {SDLK_RIGHT, Key::RightArrow},
        {SDLK_UP, Key::UpArrow},          {SDLK_DOWN, Key::DownArrow},
        {SDLK_LSHIFT, Key::LeftShift},    {SDLK_RSHIFT, Key::RightShift},
        {SDLK_LCTRL, Key::LeftControl},   {SDLK_RCTRL, Key::RightControl},
        {SDLK_LALT, Key::LeftAlt},        {SDLK_RALT, Key::RightAlt},
        {SDLK_MINUS, Key::Minus},         {SDLK_EQUALS, Key::Equals},
        {SDLK_COMMA, Key::Comma},         {SDLK_PERIOD, Key::Period},
        {SDLK_SLASH, Key::Slash},         {SDLK_KP_ENTER, Key::KeypadEnter}};
    auto it = table.find(code);
    // Handle passes Key::None on without a check, so InputState is called for unmapped keys too.
    return it == table.end() ? Key::None : it->second;
}

// Buttons become keyboard keys, so the D-pad drives the axes through their default arrow bindings.
Key KeyForButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::RightArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::DownArrow;
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Return;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::Escape;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::Space;
        default:
            return Key::None;
    }
}

// SDL numbers the middle button before the right one, while the game has right as 1 and middle as
// 2, so a plain subtraction would swap them. Extra buttons give -1.
int MouseButtonFor(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// SDL counts pixels down from the top; the game counts up from the bottom. Window coordinates are
// scaled to the drawable size, which differs on high-density screens.
Vector2 FromWindow(int x, int y) {
    // The scale stays 1 without a window or when its size is zero, which avoids dividing by zero.
    float sx = 1.0f, sy = 1.0f;
    if (Window* window = Window::Current()) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window->Native(), &w, &h);
        if (w > 0 && h > 0) {
            sx = static_cast<float>(Screen::width()) / static_cast<float>(w);
            sy = static_cast<float>(Screen::height()) / static_cast<float>(h);
        }
    }
    // With an 800x600 window drawn at 1600x1200, a click at (100, 50) becomes (200, 1200 - 100) =
    // (200, 1100).
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - static_cast<float>(y) * sy};
}

// Finger positions arrive as fractions from the top-left corner, so the window size is not needed:
// (0.25, 0.25) on a 1000x2000 screen gives (250, 1500).
Vector2 FromNormalised(float x, float y) {
    return {x * static_cast<float>(Screen::width()), (1.0f - y) * static_cast<float>(Screen::height())};
}

// SDL's ids are 64 bits wide; keeping the low 31 gives a non-negative int that is the same for a
// finger's down, motion and up events.
int FingerId(SDL_FingerID finger) {
    return static_cast<int>(finger & 0x7fffffff);
}

}  // namespace

struct SdlInputSource::Devices {
    // Keyed by instance id, because that is what a removal event carries.
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    SDL_Sensor* accelerometer = nullptr;
    // Whether the sensor subsystem started; the destructor shuts it down only then.
    bool sensors = false;
#ifdef __EMSCRIPTEN__
    WebDeviceMotion motion;
    WebBackGesture back;
#endif
};

SdlInputSource::SdlInputSource() : devices_(std::make_unique<Devices>()) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("input: no game controllers: ") + SDL_GetError());
    }
    // Started apart from the controllers, so a platform without sensors still gets the rest of the
    // input.
    devices_->sensors = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    if (!devices_->sensors) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            devices_->accelerometer = SDL_SensorOpen(i);
            break;
        }
    }
}

SdlInputSource::~SdlInputSource() {
    // Devices are closed before their subsystems quit, since quitting would invalidate the
    // handles.
    for (auto& [id, controller] : devices_->controllers) SDL_GameControllerClose(controller);
    if (devices_->accelerometer) SDL_SensorClose(devices_->accelerometer);
    if (devices_->sensors) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void SdlInputSource::Sample(InputState& state) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(event, state);
#ifdef __EMSCRIPTEN__
    // Without a new tilt the last acceleration stays in place.
    if (const auto tilt = devices_->motion.TakeTilt()) state.SetAcceleration(*tilt);
    devices_->back.Sample(state);
#endif
}

void SdlInputSource::Handle(const SDL_Event& event, InputState& state) {
    Window* window = Window::Current();
    // An event the window consumes never reaches the game's input state.
    if (window && (window->HandleEvent(event) || window->HandleFullscreenKey(event))) return;
    switch (event.type) {
        case SDL_QUIT:
            if (Runtime::HasCurrent()) Runtime::Current().RequestQuit();
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is dropped so that holding a key counts as one press.
            if (event.key.repeat == 0) state.PressKey(KeyFor(event.key.keysym.sym));
            break;
        case SDL_KEYUP:
            state.ReleaseKey(KeyFor(event.key.keysym.sym));
            break;
        case SDL_MOUSEMOTION:
            state.SetMousePosition(FromWindow(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The position is set before the button, so a click that follows no motion event still
            // lands in the right place.
            state.SetMousePosition(FromWindow(event.button.x, event.button.y));
            state.PressMouseButton(MouseButtonFor(event.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            state.SetMousePosition(FromWindow(event.button.x, event.button.y));
            state.ReleaseMouseButton(MouseButtonFor(event.button.button));
            break;
        case SDL_FINGERDOWN:
            state.BeginTouch(FingerId(event.tfinger.fingerId),
                             FromNormalised(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            state.MoveTouch(FingerId(event.tfinger.fingerId),
                            FromNormalised(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            // The touch moves to its last position before it ends, while it is still active.
            state.MoveTouch(FingerId(event.tfinger.fingerId),
                            FromNormalised(event.tfinger.x, event.tfinger.y));
            state.EndTouch(FingerId(event.tfinger.fingerId));
            break;
        case SDL_SENSORUPDATE:
            if (devices_->accelerometer &&
                event.sensor.which == SDL_SensorGetInstanceID(devices_->accelerometer)) {
                // SDL reports the reaction to gravity in m/s²; the game wants g with gravity's sign.
                const float* d = event.sensor.data;
                // Lying flat, face up, the sensor reads about (0, 0, 9.81), which becomes (0, 0,
                // -1).
                state.SetAcceleration(Vector3(d[0], d[1], d[2]) * (-1.0f / SDL_STANDARD_GRAVITY));
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, unlike in the removal event, so the instance id is
            // looked up from the opened controller. SDL also sends this event for controllers
            // already connected at startup, so the constructor need not search for them.
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
                devices_->controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] =
                    controller;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = devices_->controllers.find(event.cdevice.which);
                it != devices_->controllers.end()) {
                SDL_GameControllerClose(it->second);
                devices_->controllers.erase(it);
                // An unplugged controller sends no more motion, so a stick held over would
                // otherwise keep pushing its axis.
                state.SetStick(0.0f);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // The raw range is -32768 to 32767, so full left divides to slightly below -1 and
                // needs the clamp.
                state.SetStick(std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f));
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            state.PressKey(KeyForButton(event.cbutton.button));
            break;
        case SDL_CONTROLLERBUTTONUP:
            state.ReleaseKey(KeyForButton(event.cbutton.button));
            break;
        default:
            break;
    }
}

}  // namespace Engine
