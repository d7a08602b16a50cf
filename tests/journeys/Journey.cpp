#include "tests/journeys/Journey.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/EngineModules.h"
#include "app/Game.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/DeploymentSettings.h"
#include "platform/PlatformServices.h"
#include "platform/localization/Localization.h"
#include "services/AnalyticsManager.h"
#include "services/FirebaseInitializor.h"
#include "services/MaxAdsManager.h"
#include "services/RemoteNotificationsController.h"
#include "services/RemoteSettingsManager.h"
#include "settings/TolPlayerPrefs.h"
#include "ui/MenuScreen.h"

namespace Journeys {

namespace {

// What a process keeps in statics from a launch; a fresh process starts without any of it.
void ForgetEarlierLaunch() {
    FirebaseInitializor::Reset();
    RemoteSettingsManager::Reset();
    AnalyticsManager::IsFirebaseInitialized = false;
    RemoteNotificationsController::Reset();
    MaxAdsManager::Reset();
    Platform::PlatformServices::Reset();
    Platform::DeploymentSettings::Forget();
    Platform::Localization::Unload();
    Engine::AudioMixer::Reset();
    Engine::MainThread::Clear();
    Engine::Time::timeScale(1);
    Engine::Application::platform(Engine::RuntimePlatform::Linux);
}

bool IsWithin(const Engine::GameObject* object, const Engine::GameObject& root) {
    for (const Engine::Transform* t = object ? object->transform() : nullptr; t != nullptr; t = t->parent()) {
        if (t->gameObject() == &root) return true;
    }
    return false;
}

std::shared_ptr<Engine::Texture2D> ReadPng(const std::filesystem::path& file) {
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

Journey::~Journey() {
    Quit();
    ForgetEarlierLaunch();
    Engine::Application::SetUrlOpener(nullptr);
    Engine::Application::persistentDataPath({});
}

void Journey::Launch() {
    ForgetEarlierLaunch();
    App::Options options;
    options.dataDir = folder_.path().string();
    options.platform = setup_.platform;
    options.seed = setup_.seed;
    options.width = width;
    options.height = height;
    options.sizeGiven = true;
    options.scene = setup_.scene;
    game_ = std::make_unique<App::Game>(options);
    if (game_->Launch() != 0) throw std::runtime_error("the game did not start");
    // What the browser would be asked to show; nothing leaves the test.
    Engine::Application::SetUrlOpener([this](std::string_view url) {
        openedUrls_.emplace_back(url);
        return true;
    });
    Frame();
}

void Journey::Quit() {
    if (!game_) return;
    game_->Finish();
    game_.reset();
}

void Journey::Restart() {
    Quit();
    Launch();
}

Engine::ScriptedInputSource& Journey::Input() {
    return game_->modules().Script();
}

// --- what a player does ---------------------------------------------------------------------

void Journey::Click(const std::string& path) {
    Engine::GameObject* control = Find(path);
    if (control == nullptr) {
        ADD_FAILURE() << "there is no control " << path;
        return;
    }
    if (!Reachable(path)) {
        const Engine::GameObject* top = Engine::EventSystem::RaycastTop(CentreOf(*control));
        ADD_FAILURE() << path << " cannot be clicked: "
                      << (Shows(path)
                              ? "covered by " + (top ? top->Path() : std::string("nothing that takes clicks"))
                              : std::string("not on screen"));
        return;
    }
    ClickAt(CentreOf(*control));
}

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

void Journey::Hold(Engine::Key key, double seconds) {
    Input().KeyDown(key);
    Wait(seconds);
    Input().KeyUp(key);
    Frame();
}

void Journey::Type(const std::string& text) {
    for (char c : text) {
        if (c >= 'a' && c <= 'z')
            Press(static_cast<Engine::Key>(static_cast<int>(Engine::Key::A) + (c - 'a')));
        else if (c >= '0' && c <= '9')
            Press(static_cast<Engine::Key>(static_cast<int>(Engine::Key::Alpha0) + (c - '0')));
        else
            ADD_FAILURE() << "cannot type '" << c << "'";
    }
}

void Journey::Touch(const Engine::Vector2& point, double seconds) {
    Input().TouchBegin(1, point);
    Wait(seconds);
    Input().TouchEnd(1);
    Frame();
}

void Journey::Tilt(float sidewaysG) {
    Input().SetTilt({sidewaysG, 0, -1});
}

void Journey::Frame(int frames) {
    for (int i = 0; i < frames; ++i) game_->runtime().StepFrame(frameSeconds);
}

void Journey::Wait(double seconds) {
    Frame(static_cast<int>(seconds / frameSeconds + 0.5));
}

bool Journey::Until(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / frameSeconds) && !done(); ++i) Frame();
    return done();
}

bool Journey::UntilScreen(const std::string& name, double seconds) {
    return Until([&] { return Screen() == name; }, seconds);
}

// --- what a player sees and hears -----------------------------------------------------------

Engine::GameObject* Journey::Find(const std::string& path) {
    const std::string tail = "/" + path;
    for (Engine::Transform* t : Engine::SceneManager::Current().FindObjectsOfType<Engine::Transform>(true)) {
        const std::string full = t->gameObject()->Path();
        if (full == path || (full.size() > tail.size() && full.ends_with(tail))) return t->gameObject();
    }
    return nullptr;
}

Engine::Vector2 Journey::CentreOf(const Engine::GameObject& object) {
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(object.transform());
    if (rect == nullptr) return {-1, -1};
    const auto corners = rect->GetWorldCorners();
    const Engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    return {centre.x, centre.y};
}

std::string Journey::Screen() const {
    for (auto* screen : Engine::SceneManager::Current().FindObjectsOfType<Halvex::Spiralrun::MenuScreen>()) {
        const Engine::GameObject& object = *screen->gameObject();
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
    return IsWithin(Engine::EventSystem::RaycastTop(CentreOf(*control)), *control);
}

std::string Journey::Caption(const std::string& path) const {
    const Engine::GameObject* object = Find(path);
    if (object == nullptr) {
        ADD_FAILURE() << "there is no text " << path;
        return "";
    }
    const auto* text = object->GetComponentInChildren<Engine::Text>(true);
    return text ? text->text : "";
}

std::string Journey::Picture(const std::string& path) const {
    const Engine::GameObject* object = Find(path);
    const auto* image = object ? object->GetComponent<Engine::Image>() : nullptr;
    return image && image->sprite ? image->sprite->name : "";
}

std::optional<float> Journey::DistanceShown() const {
    if (!Shows("Canvas/HUD")) return std::nullopt;
    const std::string text = Caption("Canvas/HUD/DistancePanel/Distance");
    try {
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
    // The camera's up direction seen along the tube's axis.
    const Engine::Vector3 up = camera->transform()->rotation() * Engine::Vector3(0, 1, 0);
    return glm::degrees(std::atan2(-up.x, up.y));
}

bool Journey::Quitted() const {
    return game_->runtime().QuitRequested();
}

std::shared_ptr<Engine::Texture2D> Journey::Screenshot(const std::string& name) {
    const std::filesystem::path folder = SPIRALRUN_JOURNEY_SHOTS;
    std::filesystem::create_directories(folder);
    const auto file = folder / (name + ".png");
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
    const auto file = folder_.path() / "prefs.sqlite3";
    std::map<std::string, std::string> entries;
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(connection);
        return entries;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, "SELECT key, CAST(value AS TEXT) FROM prefs", -1, &statement,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            entries[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return entries;
}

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
        if (mixer->MixerPlaying(channel) && mixer->MixerVolume(channel) > 0) return true;
    }
    return false;
}

}  // namespace Journeys
