#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "tests/support/LaunchFixture.h"

namespace Engine {
class GameObject;
class ScriptedInputSource;
class Texture2D;
}  // namespace Engine
namespace Testing {
class GameRunner;
}

namespace Journeys {

// How the game is started: the platform it believes it runs on and the seed of its random numbers.
struct JourneySetup {
    std::string platform;  // "", "android" or "ios", as --platform
    std::uint64_t seed = 7;
    std::string scene;  // "" for the start-up scene, as --scene
    int width = 640;    // the window's drawable size in pixels, as --size
    int height = 360;
};

// The shipped game launched as `spiralrun` launches it (the real scenes, desktop services, a data
// folder of its own, an offscreen GL window, the SDL mixer), played frame by frame on a fixed 60 Hz
// clock. A journey acts only as a player can (clicks at the centre of a control as drawn, keys,
// touches, tilt) and checks only what a player can observe: the screen shown, captions, the drawn
// picture, what is stored on disk, whether sound comes out, the files the services leave.
class Journey {
public:
    static constexpr int width = 640;
    static constexpr int height = 360;

    explicit Journey(JourneySetup setup = {});
    ~Journey();
    Journey(const Journey&) = delete;
    Journey& operator=(const Journey&) = delete;

    // Quits as closing the window does and starts the game again on the same data folder.
    void Restart();

    // --- what a player does -----------------------------------------------------------------
    // A click at the centre of the control at `path` (object names from a root, "Canvas/MainMenu/
    // Panel/PlayButton", or its tail, "MainMenu/Panel/PlayButton"), as drawn. Fails the test and
    // clicks nothing when the control is not on screen or something else lies on top of it.
    void Click(const std::string& path);
    // A click (or tap) at a screen point in pixels from the bottom-left corner.
    void ClickAt(const Engine::Vector2& point);
    void Press(Engine::Key key);
    void Hold(Engine::Key key, double seconds);
    // Letters and digits typed on the keyboard, a frame each: the game gets every key and, while a
    // text field has the focus, the character typed.
    void Type(const std::string& text);
    // A finger tap at the centre of the control at `path`, checked as Click checks it.
    void Tap(const std::string& path);
    // A finger held at a point for `seconds`.
    void Touch(const Engine::Vector2& point, double seconds);
    // The device tilted: sideways pull in g.
    void Tilt(float sidewaysG);
    void Frame(int frames = 1);
    void Wait(double seconds);
    // Plays frames until `done` holds, for at most `seconds`; false when it never did.
    bool Until(const std::function<bool()>& done, double seconds);
    // Plays until the screen named `name` is fully shown.
    bool UntilScreen(const std::string& name, double seconds = 5);

    // --- what a player sees and hears -----------------------------------------------------------
    // The menu screen fully shown ("MainMenu", "PauseMenu", "RestartMenu"), or "" between screens
    // and during a run.
    [[nodiscard]] std::string Screen() const;
    // The object at `path` is drawn: active, not faded out by its groups.
    [[nodiscard]] bool Shows(const std::string& path) const;
    // Whether a pointer at the control's centre reaches it (shown and on top).
    [[nodiscard]] bool Reachable(const std::string& path) const;
    // The text of the Text at `path` (or the first Text under it).
    [[nodiscard]] std::string Caption(const std::string& path) const;
    // The name of the sprite the Image at `path` shows; "" for none.
    [[nodiscard]] std::string Picture(const std::string& path) const;
    // The distance the HUD shows, in metres; nullopt when the HUD is not up.
    [[nodiscard]] std::optional<float> DistanceShown() const;
    // How far the view is rolled about the tube's axis, in degrees (-180, 180]: steering turns it.
    [[nodiscard]] float ViewRoll() const;
    // The game has asked to quit (the window would close).
    [[nodiscard]] bool Quitted() const;
    // Draws the next frame and returns it.
    [[nodiscard]] std::shared_ptr<Engine::Texture2D> Screenshot(const std::string& name);
    // A preference as the file on disk holds it, read through a connection of its own; nullopt
    // when absent. Obscured integers are read by their logical key.
    [[nodiscard]] std::optional<std::string> Stored(const std::string& key) const;
    [[nodiscard]] std::optional<int> StoredObscuredInt(const std::string& key) const;
    // Every stored entry, key and value, as the file holds them.
    [[nodiscard]] std::map<std::string, std::string> StoredAll() const;
    // The text on the system clipboard.
    [[nodiscard]] std::string Clipboard() const;
    // The links the game opened in the browser, in order.
    [[nodiscard]] const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    // Some mixer channel plays at a volume above zero.
    [[nodiscard]] bool Audible() const;
    // How loud the loudest sounding mixer channel plays, from 0 (silence) to 1 (full volume).
    [[nodiscard]] float Loudness() const;
    // How much the picture moves: the share of pixels that change clearly from one drawn frame to
    // the next, over the next `frames` frames (a shaking view moves much of it, a still one hardly any).
    [[nodiscard]] float Motion(const std::string& name, int frames = 6);
    // Some mixer channel plays the sound of the clip asset at `path` ("audio/IntroLoop.json")
    // at a volume above zero: the tune a player hears.
    [[nodiscard]] bool Hears(const std::string& path) const;
    [[nodiscard]] const std::filesystem::path& DataFolder() const { return launch_.folder(); }

    // The object at `path` in the running scenes, or null.
    [[nodiscard]] static Engine::GameObject* Find(const std::string& path);
    // Its on-screen centre in pixels from the bottom-left corner.
    [[nodiscard]] static Engine::Vector2 CentreOf(const Engine::GameObject& object);

private:
    void Launch();
    void Quit();
    // The on-screen centre of the control at `path` when a pointer there reaches it; fails the
    // test and gives nullopt otherwise.
    [[nodiscard]] std::optional<Engine::Vector2> PointerTarget(const std::string& path) const;
    [[nodiscard]] Engine::ScriptedInputSource& Input();

    JourneySetup setup_;
    Testing::LaunchFixture launch_{Engine::RuntimePlatform::Linux, Testing::LaunchFixture::Services::Desktop};
    std::unique_ptr<Testing::GameRunner> game_;
    std::vector<std::string> openedUrls_;
};

}  // namespace Journeys
