/*
 * Builds the devices and modules for one launch and registers them with the runtime. Create()
 * makes the window or the headless device first, then the input chain, audio, rendering and
 * interface, and AddAll() adds the finished modules. StartAutopilot() takes the modules out and
 * adds them again behind the bot, since their order decides who acts first in a frame. The runtime
 * gets plain pointers while this class owns the objects, so it must outlive this class, whose
 * destructor takes the modules out again.
 */
#include "app/EngineModules.h"

#include <cstdlib>
#include <random>

#include "app/AutopilotModule.h"
#include "app/LayeredInputSource.h"
#include "app/ScreenshotHotkey.h"
#include "app/WindowMemory.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Runtime.h"
#include "engine/core/StartupTrace.h"
#include "engine/input/InputModule.h"
#include "engine/input/MobileEmulation.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/GlesDevice.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/system/Application.h"
#include "engine/ui/UiModule.h"

namespace App {

namespace {
constexpr const char* windowIcon = "textures/icons/AppIcon.json";

// SDL quietly falls back to an invisible offscreen window when there is no display; a player who
// asked for a window should hear that instead. An explicit SDL_VIDEODRIVER is taken as meant.
bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty value counts as missing; one of the three with a value is
        // enough.
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}
}  // namespace

EngineModules::EngineModules(Engine::Runtime& runtime) : runtime_(runtime) {}

std::unique_ptr<EngineModules> EngineModules::Create(Engine::Runtime& runtime, const Options& options,
                                                     std::string& error) {
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    std::unique_ptr<EngineModules> modules(new EngineModules(runtime));
    // Chosen here although the bot may start later or not at all; with --seed its choices repeat
    // from launch to launch.
    modules->autopilotSeed_ = options.seed.value_or(std::random_device{}());
    if (options.headless) {
        // Without a window the screen takes its size from the options.
        Engine::Screen::SetSize(options.width, options.height);
        modules->device_ = std::make_unique<Engine::HeadlessDevice>();
    } else {
        if (!modules->OpenWindow(options, error)) return nullptr;
        // The device refers to the window, so the window is made first. It is also declared first
        // in the class, so it is destroyed after the device.
        modules->device_ = std::make_unique<Engine::GlesDevice>(*modules->window_);
    }
    Engine::StartupTrace::Mark("window and GL context");
    modules->BuildInput(options);
    modules->audio_ = std::make_unique<Engine::AudioModule>(
        options.headless ? Engine::AudioModule::Output::Headless : Engine::AudioModule::Output::SoundCard);
    Engine::StartupTrace::Mark("input and audio device");
    modules->render_ = std::make_unique<Engine::RenderModule>(*modules->device_);
    if (modules->window_) modules->window_->SetIcon(windowIcon);
    modules->ui_ = std::make_unique<Engine::UiModule>();
    // The renderer asks the interface through this function. It captures a plain pointer, so it
    // may be called only while ui_ lives.
    modules->render_->CoverQuery([ui = modules->ui_.get()] { return ui->CoversScreen(); });
    modules->AddAll();
    Engine::StartupTrace::Mark("render, icon and interface modules");
    return modules;
}

bool EngineModules::OpenWindow(const Options& options, std::string& error) {
    if (!HasDisplay()) {
        error =
            "no display found; run with --headless, or set SDL_VIDEODRIVER=offscreen for an invisible window";
        return false;
    }
    // The same restored options go to the window and to its memory, which can then tell what the
    // window started with.
    const Engine::WindowOptions windowOptions = WindowMemory::Restore(options);
    window_ = Engine::Window::Create(windowOptions, error);
    if (!window_) return false;
    if (WindowMemory::Applies()) windowMemory_ = std::make_unique<WindowMemory>(*window_, windowOptions);
    return true;
}

void EngineModules::BuildInput(const Options& options) {
    scripted_ = std::make_unique<Engine::ScriptedInputSource>();
    // Tracks the outermost source as wrappers are added, each built on the one before. A windowed
    // launch as a phone ends with the emulation over the layered source over SDL and script; a
    // headless desktop launch reads the script alone.
    Engine::InputSource* source = scripted_.get();
    if (!options.headless) {
        // The window's own input, with the scripted source on top for the autopilot and the tests.
        sdlInput_ = std::make_unique<Engine::SdlInputSource>();
        layered_ = std::make_unique<LayeredInputSource>(*sdlInput_, *scripted_);
        source = layered_.get();
    }
    // On a desktop pretending to be a phone the mouse acts as a finger and keys tilt the device.
    if (Engine::Application::isMobilePlatform() && !options.autopilot) {
        // The bot goes without this wrapper, because it steers with the axis and clicks with the
        // mouse, which the emulation would turn into tilt and touch.
        mobile_ = std::make_unique<Engine::MobileEmulation>(*source);
        source = mobile_.get();
    }
    input_ = std::make_unique<Engine::InputModule>(*source);
    screenshotHotkey_ = std::make_unique<ScreenshotHotkey>();
}

// The bot has to precede the input module, so the others are removed, the bot is added and
// AddAll() puts them back in their usual order. Call it at most once: the runtime holds a plain
// pointer to the autopilot made here.
void EngineModules::StartAutopilot(const std::string& difficulty) {
    for (Engine::RuntimeModule* module :
         std::initializer_list<Engine::RuntimeModule*>{input_.get(), screenshotHotkey_.get(), audio_.get(),
                                                       render_.get(), ui_.get(), windowMemory_.get()}) {
        if (module) runtime_.RemoveModule(module);
    }
    autopilot_ = std::make_unique<AutopilotModule>(*scripted_, difficulty, autopilotSeed_);
    runtime_.AddModule(autopilot_.get());
    AddAll();
}

void EngineModules::AddAll() {
    // Input goes in first, so the modules after it work with what this frame sampled.
    runtime_.AddModule(input_.get());
    runtime_.AddModule(screenshotHotkey_.get());
    runtime_.AddModule(audio_.get());
    runtime_.AddModule(render_.get());
    runtime_.AddModule(ui_.get());
    if (windowMemory_) runtime_.AddModule(windowMemory_.get());
}

// Needs audio_ alive, so it comes before destruction: Game::Run() calls it just ahead of Finish().
void EngineModules::EndingProcess() {
    audio_->Device().LeaveOpenAtExit();
}

// Modules leave the runtime before their owners free them. Apart from the autopilot, which goes
// first, they leave in the reverse of the order in which AddAll() added them.
EngineModules::~EngineModules() {
    if (autopilot_) runtime_.RemoveModule(autopilot_.get());
    if (windowMemory_) runtime_.RemoveModule(windowMemory_.get());
    runtime_.RemoveModule(ui_.get());
    runtime_.RemoveModule(render_.get());
    runtime_.RemoveModule(audio_.get());
    runtime_.RemoveModule(screenshotHotkey_.get());
    runtime_.RemoveModule(input_.get());
}

}  // namespace App
