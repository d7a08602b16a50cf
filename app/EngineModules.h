#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace Engine {
class AudioModule;
class InputModule;
class InputSource;
class RenderDevice;
class RenderModule;
class RuntimeModule;
class Runtime;
class ScriptedInputSource;
class UiModule;
class Window;
}  // namespace Engine

namespace App {

class ScreenshotHotkey;
class WindowMemory;

// The engine's libraries wired into one runtime for a launch: window or headless device, input
// sources (SDL, scripted for the autopilot, phone emulation), rendering, interface and audio.
class EngineModules {
public:
    // Null with `error` set to one line when the window or its GL context cannot be made.
    static std::unique_ptr<EngineModules> Create(Engine::Runtime& runtime, const Options& options,
                                                 std::string& error);
    ~EngineModules();
    EngineModules(const EngineModules&) = delete;
    EngineModules& operator=(const EngineModules&) = delete;

    // The source the autopilot (and tests) drive.
    [[nodiscard]] Engine::ScriptedInputSource& Script() { return *scripted_; }
    // Lets the bot play: it runs before input sampling in every frame. Its choices follow --seed.
    void StartAutopilot(const std::string& difficulty);
    // The process ends with this launch: what the system reclaims anyway is not waited for.
    void EndingProcess();

private:
    explicit EngineModules(Engine::Runtime& runtime);
    bool OpenWindow(const Options& options, std::string& error);
    void BuildInput(const Options& options);
    void AddAll();

    Engine::Runtime& runtime_;
    std::uint64_t autopilotSeed_ = 0;
    std::unique_ptr<Engine::Window> window_;
    std::unique_ptr<WindowMemory> windowMemory_;
    std::unique_ptr<Engine::RenderDevice> device_;
    std::unique_ptr<Engine::InputSource> sdlInput_;
    std::unique_ptr<Engine::ScriptedInputSource> scripted_;
    std::unique_ptr<Engine::InputSource> layered_;
    std::unique_ptr<Engine::InputSource> mobile_;
    std::unique_ptr<Engine::InputModule> input_;
    std::unique_ptr<ScreenshotHotkey> screenshotHotkey_;
    std::unique_ptr<Engine::AudioModule> audio_;
    std::unique_ptr<Engine::RenderModule> render_;
    std::unique_ptr<Engine::UiModule> ui_;
    std::unique_ptr<Engine::RuntimeModule> autopilot_;
};

}  // namespace App
