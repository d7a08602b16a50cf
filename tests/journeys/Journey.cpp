/*
 * Drives a running game from inside a test: input is fed to the game's scripted source, frames are
 * stepped by hand, and the results are read back from the live scene, the mixer, the clipboard and
 * the preferences database. Game time moves only when a method steps the runner, so input has to
 * be followed by a frame before its effect can be queried. Lookups by path go through Find, and
 * pointer actions by path first pass PointerTarget, which rests on Reachable and Shows. Problems
 * are recorded with ADD_FAILURE, which lets the test run on, so the methods then return a neutral
 * value such as nullopt, zero or an empty string.
 */
#include "tests/journeys/Journey.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "app/CommandLine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Application.h"
#include "engine/system/Clipboard.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/settings/TolPlayerPrefs.h"
#include "game/ui/MenuScreen.h"
#include "tests/support/GameRunner.h"
#include "tests/support/KeepGlDriverLoaded.h"

namespace Journeys {

namespace {

// Climbs the parent chain starting at the object itself, so the root counts as within itself and a
// null object gives false.
bool IsWithin(const Engine::GameObject* object, const Engine::GameObject& root) {
    for (const Engine::Transform* t = object ? object->transform() : nullptr; t != nullptr; t = t->parent()) {
        if (t->gameObject() == &root) return true;
    }
    return false;
}

// Relies on the letter and digit enumerators being consecutive: 'c' becomes Key::A + 2. Capitals,
// spaces and punctuation give nullopt.
std::optional<Engine::Key> KeyTyping(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<Engine::Key>(static_cast<int>(Engine::Key::A) + (c - 'a'));
    if (c >= '0' && c <= '9')
        return static_cast<Engine::Key>(static_cast<int>(Engine::Key::Alpha0) + (c - '0'));
    return std::nullopt;
}

// The character as the platform's keyboard hands it to a focused text field: SDL's text event.
void SendTypedText(char c) {
    // Zeroing the event also terminates the text, so setting the first byte leaves a one-character
    // string. SDL copies the event into its queue, so the local may go out of scope.
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.text[0] = c;
    SDL_PushEvent(&event);
}

std::shared_ptr<Engine::Texture2D> ReadPng(const std::filesystem::path& file) {
    // A file that cannot be opened yields no bytes, so that case too is decided by Decode.
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    std::string error;
    auto picture = Engine::Texture2D::Decode(bytes, error);
    if (!picture) ADD_FAILURE() << "cannot read the screenshot " << file << ": " << error;
    return picture;
}

}  // namespace

Journey::Journey(JourneySetup setup) : setup_(std::move(setup)) {
    Launch();
}

// The game goes first, then the opener, which captures this Journey and would otherwise be left
// pointing at a destroyed object.
Journey::~Journey() {
    Quit();
    Engine::Application::SetUrlOpener(nullptr);
}

// Shared by the constructor and Restart, so a restarted game gets the same platform, seed, size
// and scene as the first.
void Journey::Launch() {
    Testing::KeepGlDriverLoaded();
    App::Options options;
    options.dataDir = launch_.folder().string();
    options.platform = setup_.platform;
    options.seed = setup_.seed;
    options.width = setup_.width;
    options.height = setup_.height;
    options.sizeGiven = true;
    options.scene = setup_.scene;
    game_ = std::make_unique<Testing::GameRunner>(options);
    // What the browser would be asked to show; nothing leaves the test.
    Engine::Application::SetUrlOpener([this](std::string_view url) {
        // The view is copied into a string of its own, so the list stays valid after the call
        // returns.
        openedUrls_.emplace_back(url);
        return true;
    });
    Frame();
}

void Journey::Quit() {
    // After this, input and frame stepping have no game to act on until Launch builds another.
    game_.reset();
}

// The old game is destroyed before the fixture restarts and the new one is built, so two never run
// on the folder at once. The list of opened links is kept across the restart.
void Journey::Restart() {
    Quit();
    launch_.Restart();
    Launch();
}

Engine::ScriptedInputSource& Journey::Input() {
    return game_->input();
}

// --- what a player does ---------------------------------------------------------------------

std::optional<Engine::Vector2> Journey::PointerTarget(const std::string& path) const {
    Engine::GameObject* control = Find(path);
    if (control == nullptr) {
        ADD_FAILURE() << "there is no control " << path;
        return std::nullopt;
    }
    if (!Reachable(path)) {
        // Asked again only to name the culprit in the message; a null hit means nothing at that
        // point takes clicks.
        const Engine::GameObject* top = Engine::EventSystem::RaycastTop(CentreOf(*control));
        ADD_FAILURE() << path << " cannot be clicked: "
                      << (Shows(path)
                              ? "covered by " + (top ? top->Path() : std::string("nothing that takes clicks"))
                              : std::string("not on screen"));
        return std::nullopt;
    }
    return CentreOf(*control);
}

void Journey::Click(const std::string& path) {
    if (const auto point = PointerTarget(path)) ClickAt(*point);
}

void Journey::Tap(const std::string& path) {
    const auto point = PointerTarget(path);
    if (!point) return;
    // Finger down and finger up fall in separate frames, so the game sees a frame with the touch
    // held. Both calls must use the same finger id.
    Input().TouchBegin(1, *point);
    Frame();
    Input().TouchEnd(1);
    Frame();
}

// Plays two frames, one with the button down and one after its release. The pointer moves first so
// that the press lands on the point, and nothing here checks what lies under it.
void Journey::ClickAt(const Engine::Vector2& point) {
    Input().MoveMouse(point);
    Input().MouseDown(0);
    Frame();
    Input().MouseUp(0);
    Frame();
}

void Journey::Press(Engine::Key key) {
    Input().Tap(key);
    Frame();
}

// Plays one frame more than the time asked for, so that the game has seen the release when this
// returns.
void Journey::Hold(Engine::Key key, double seconds) {
    Input().KeyDown(key);
    Wait(seconds);
    Input().KeyUp(key);
    Frame();
}

void Journey::Type(const std::string& text) {
    for (char c : text) {
        const std::optional<Engine::Key> key = KeyTyping(c);
        if (!key) {
            ADD_FAILURE() << "cannot type '" << c << "'";
            // An unsupported character fails the test but the rest of the text is still typed.
            continue;
        }
        // The key and its character are both sent before the frame, so they reach the game
        // together.
        Input().Tap(*key);
        SendTypedText(c);
        Frame();
    }
}

void Journey::Touch(const Engine::Vector2& point, double seconds) {
    Input().TouchBegin(1, point);
    Wait(seconds);
    Input().TouchEnd(1);
    Frame();
}

// Steps no frame, unlike the other input methods, so the test must play one for the game to act on
// the tilt. The downward part stays at -1 whatever the sideways pull.
void Journey::Tilt(float sidewaysG) {
    Input().SetTilt({sidewaysG, 0, -1});
}

void Journey::Frame(int frames) {
    game_->Step(frames);
}

void Journey::Wait(double seconds) {
    game_->StepSeconds(seconds);
}

bool Journey::Until(const std::function<bool()>& done, double seconds) {
    return game_->StepUntil(done, seconds);
}

// An empty name waits until no menu screen is fully shown.
bool Journey::UntilScreen(const std::string& name, double seconds) {
    return Until([&] { return Screen() == name; }, seconds);
}

// --- what a player sees and hears -----------------------------------------------------------

Engine::GameObject* Journey::Find(const std::string& path) {
    // The leading slash makes the tail match whole object names: "Panel" finds "Canvas/Panel" but
    // not "Canvas/SidePanel". When several objects match, the first one found wins.
    const std::string tail = "/" + path;
    for (Engine::Transform* t : Engine::SceneManager::Current().FindObjectsOfType<Engine::Transform>(true)) {
        const std::string full = t->gameObject()->Path();
        if (full == path || (full.size() > tail.size() && full.ends_with(tail))) return t->gameObject();
    }
    return nullptr;
}

Engine::Vector2 Journey::CentreOf(const Engine::GameObject& object) {
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(object.transform());
    // An object without a rectangle gets a point outside the screen, left of and below its corner.
    if (rect == nullptr) return {-1, -1};
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre: (100, 40) and (300,
    // 80) give (200, 60).
    const Engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    return {centre.x, centre.y};
}

std::string Journey::Screen() const {
    for (auto* screen : Engine::SceneManager::Current().FindObjectsOfType<Halvex::Spiralrun::MenuScreen>()) {
        const Engine::GameObject& object = *screen->gameObject();
        // Stricter than Shows: at an alpha of 0.7 a fading screen is already shown but not yet
        // named here.
        if (object.activeInHierarchy() && Engine::CanvasGroup::StateAt(object).alpha >= 0.99f)
            return object.name();
    }
    return "";
}

bool Journey::Shows(const std::string& path) const {
    const Engine::GameObject* object = Find(path);
    return object != nullptr && object->activeInHierarchy() &&
           Engine::CanvasGroup::StateAt(*object).alpha > 0.5f;
}

bool Journey::Reachable(const std::string& path) const {
    const Engine::GameObject* control = Find(path);
    if (control == nullptr || !Shows(path)) return false;
    // The topmost hit may be a child of the control, such as a button's label, so anything inside
    // the control counts as reaching it. No hit at all gives false.
    return IsWithin(Engine::EventSystem::RaycastTop(CentreOf(*control)), *control);
}

std::string Journey::Caption(const std::string& path) const {
    const Engine::GameObject* object = Find(path);
    if (object == nullptr) {
        ADD_FAILURE() << "there is no text " << path;
        return "";
    }
    // An object without any text gives an empty string quietly; only a missing object fails the
    // test.
    const auto* text = object->GetComponentInChildren<Engine::Text>(true);
    return text ? text->text : "";
}

// A missing object, image or sprite all give an empty string without failing the test, unlike
// Caption.
std::string Journey::Picture(const std::string& path) const {
    const Engine::GameObject* object = Find(path);
    const auto* image = object ? object->GetComponent<Engine::Image>() : nullptr;
    return image && image->sprite ? image->sprite->name : "";
}

std::optional<float> Journey::DistanceShown() const {
    // Checked first so that a hidden HUD is an ordinary nullopt and not a failure from Caption.
    if (!Shows("Canvas/HUD")) return std::nullopt;
    const std::string text = Caption("Canvas/HUD/DistancePanel/Distance");
    try {
        // stof reads the leading number and ignores what follows, so "123 m" gives 123; text that
        // starts with no number throws.
        return std::stof(text);
    } catch (const std::exception&) {
        ADD_FAILURE() << "the distance reads '" << text << "'";
        return std::nullopt;
    }
}

float Journey::ViewRoll() const {
    const Engine::Camera* camera = Engine::Camera::main();
    if (camera == nullptr) {
        ADD_FAILURE() << "no camera draws the view";
        return 0;
    }
    return camera->RollDegrees();
}

std::string Journey::Clipboard() const {
    return Engine::Clipboard::Text();
}

bool Journey::Quitted() const {
    return game_->runtime().QuitRequested();
}

std::shared_ptr<Engine::Texture2D> Journey::Screenshot(const std::string& name) {
    const std::filesystem::path folder = SPIRALRUN_JOURNEY_SHOTS;
    std::filesystem::create_directories(folder);
    const auto file = folder / (name + ".png");
    // This only requests the picture; the frame stepped next draws and writes it, so each
    // screenshot moves the game on by one frame.
    Engine::ScreenCapture::WritePngAtFrameEnd(file);
    Frame();
    if (!Engine::ScreenCapture::LastPendingWritten()) {
        ADD_FAILURE() << "no picture was drawn";
        return nullptr;
    }
    return ReadPng(file);
}

std::optional<std::string> Journey::Stored(const std::string& key) const {
    const auto all = StoredAll();
    const auto found = all.find(key);
    if (found == all.end()) return std::nullopt;
    return found->second;
}

std::map<std::string, std::string> Journey::StoredAll() const {
    const auto file = launch_.storePath();
    std::map<std::string, std::string> entries;
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a connection even when opening fails, and it has to be closed as
        // well; closing null does nothing.
        sqlite3_close(connection);
        return entries;
    }
    sqlite3_stmt* statement = nullptr;
    // The cast lets numbers and text alike be read as strings.
    if (sqlite3_prepare_v2(connection, "SELECT key, CAST(value AS TEXT) FROM prefs", -1, &statement,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // The column pointers last only until the next step, so both are copied into the map
            // here.
            entries[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        }
    }
    // The statement is finalized before the connection closes, since sqlite3_close refuses while
    // one is open. Finalizing null, after a failed prepare, is harmless.
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return entries;
}

// The stored key comes from TolPlayerPrefs, and the number is what follows the first '$': an entry
// "x$42" gives 42. A missing entry or a missing '$' gives nullopt.
std::optional<int> Journey::StoredObscuredInt(const std::string& key) const {
    const std::optional<std::string> entry = Stored(Tol::TolPlayerPrefs::GetKey(key));
    if (!entry) return std::nullopt;
    const auto dollar = entry->find('$');
    if (dollar == std::string::npos) return std::nullopt;
    return std::stoi(entry->substr(dollar + 1));
}

bool Journey::Audible() const {
    auto* mixer = dynamic_cast<Engine::SdlAudioDevice*>(&Engine::AudioDevice::Current());
    if (mixer == nullptr) {
        ADD_FAILURE() << "the game plays on no mixer";
        return false;
    }
    for (int channel = 0; channel < mixer->MixerChannels(); ++channel) {
        // A channel playing at volume zero does not count as sound.
        if (mixer->MixerPlaying(channel) && mixer->MixerVolume(channel) > 0) return true;
    }
    return false;
}

float Journey::Loudness() const {
    auto* mixer = dynamic_cast<Engine::SdlAudioDevice*>(&Engine::AudioDevice::Current());
    if (mixer == nullptr) {
        ADD_FAILURE() << "the game plays on no mixer";
        return 0;
    }
    constexpr float fullVolume = 128;  // the mixer's scale
    int loudest = 0;
    for (int channel = 0; channel < mixer->MixerChannels(); ++channel) {
        if (mixer->MixerPlaying(channel)) loudest = std::max(loudest, mixer->MixerVolume(channel));
    }
    // A loudest volume of 64 gives 0.5, and no playing channel gives 0.
    return static_cast<float>(loudest) / fullVolume;
}

// Six frames need seven screenshots, numbered 0 to 6, and the share is taken over all six pairs
// together. A failed screenshot ends the loop early and the pairs compared so far still count.
float Journey::Motion(const std::string& name, int frames) {
    // A pixel whose red, green and blue move by this much together has visibly changed.
    constexpr int changeSeen = 60;
    std::shared_ptr<Engine::Texture2D> previous = Screenshot(name + "-0");
    int changed = 0;
    int compared = 0;
    for (int frame = 1; frame <= frames && previous; ++frame) {
        std::shared_ptr<Engine::Texture2D> next = Screenshot(name + "-" + std::to_string(frame));
        if (!next) break;
        const auto& before = previous->RawPixels();
        const auto& after = next->RawPixels();
        // Each pixel takes four bytes, of which the fourth is not compared; the smaller buffer
        // sets the limit if the sizes differ.
        for (std::size_t i = 0; i + 2 < std::min(before.size(), after.size()); i += 4) {
            const int difference = std::abs(before[i] - after[i]) + std::abs(before[i + 1] - after[i + 1]) +
                                   std::abs(before[i + 2] - after[i + 2]);
            // A grey going from 100 to 120 in all three channels differs by 60 and just counts.
            changed += difference >= changeSeen ? 1 : 0;
            ++compared;
        }
        previous = next;
    }
    return compared == 0 ? 0.0f : static_cast<float>(changed) / static_cast<float>(compared);
}

bool Journey::Hears(const std::string& path) const {
    const auto expected = Engine::AssetDatabase::Load<Engine::AudioClip>(path);
    auto* mixer = dynamic_cast<Engine::SdlAudioDevice*>(&Engine::AudioDevice::Current());
    if (mixer == nullptr) {
        ADD_FAILURE() << "the game plays on no mixer";
        return false;
    }
    for (int channel = 0; channel < mixer->MixerChannels(); ++channel) {
        if (!mixer->MixerPlaying(channel) || mixer->MixerVolume(channel) == 0) continue;
        const auto playing = mixer->Clip(channel);
        // Equal samples also match, so a clip held as a separate object with the same sound is
        // recognised.
        if (playing && (playing == expected || playing->Samples() == expected->Samples())) return true;
    }
    return false;
}

}  // namespace Journeys
