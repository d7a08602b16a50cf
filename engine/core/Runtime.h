#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace Engine {

class Component;
class GameObject;
class Object;
class RuntimeModule;
class SceneHost;
class SceneManager;

// Drives the frame: input, time, first-frame hooks, fixed steps, frame ticks, routines and delayed
// calls, rendering, end-of-frame destruction. One runtime is current at a time (tests make their own).
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    [[nodiscard]] static Runtime& Current();
    [[nodiscard]] static bool HasCurrent();

    // One frame that lasted `realSeconds` of real time.
    void StepFrame(double realSeconds);
    // One frame timed by the real clock.
    void RunFrame();

    void AddModule(RuntimeModule* module);
    void RemoveModule(RuntimeModule* module);

    // Gives each new runtime its scenes; the scene library installs it (RegisterSceneTypes), as
    // this library cannot name what it makes.
    using SceneMaker = void (*)(Runtime& runtime);
    static void InstallSceneMaker(SceneMaker make);
    // Called by the maker: the runtime owns `host` and hands the same object out as `scenes`.
    void AttachScenes(std::shared_ptr<SceneHost> host, SceneManager& scenes);
    // The running scenes, as the scene library's callers and as the object model see them. Both
    // throw when no scene maker was installed before this runtime was made.
    [[nodiscard]] SceneManager& Scenes();
    [[nodiscard]] SceneHost& Host();

    // Platform events: pause and focus hooks of every active component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    // Raised after the pause hooks of a pause (not of a resume): a paused app may be killed without
    // warning, so whatever keeps what they stored saves it now.
    [[nodiscard]] static Event<>& AfterPauseHooks();

    // Quit asked by the game (Application::Quit) or the window.
    void RequestQuit() { quitRequested_ = true; }
    [[nodiscard]] bool QuitRequested() const { return quitRequested_; }

    // Runs `call` inside the hook guard: an exception is logged with the object, component and
    // hook names and swallowed, and the frame goes on.
    template <typename F>
    static void Guard(Component& component, const char* hook, F&& call) {
        try {
            call();
        } catch (const std::exception& error) {
            ReportHookFailure(component, hook, error.what());
        } catch (...) {
            ReportHookFailure(component, hook, "unknown exception");
        }
    }
    static void ReportHookFailure(const Component& component, const char* hook, const char* what);

    // Internal to the engine's lifecycle.
    void Schedule(Component& component);
    void StartRoutineOn(Component& owner, std::shared_ptr<RoutineState> state);
    void StopRoutinesOf(const Component& owner);
    void StopRoutine(const std::shared_ptr<RoutineState>& state);
    void ScheduleCall(Component& owner, std::string name, std::function<void()> call, float delay);
    void CancelCalls(const Component& owner, const std::string* name);
    [[nodiscard]] bool HasCall(const Component& owner, const std::string& name) const;
    void Bury(std::unique_ptr<Object> object);

private:
    struct DelayedCall;
    void RunStartPhase();
    void RunFixedPhase(int steps);
    void RunUpdatePhase();
    void RunRoutinePhase();
    void RunDelayedCalls();
    void MergePending();
    void ReleaseGraveyard();
    void ResumeRoutine(RoutineState& state);

    std::shared_ptr<SceneHost> host_;
    SceneManager* scenes_ = nullptr;
    std::unique_ptr<Clock> clock_;
    double lastClockTime_ = -1;
    std::vector<RuntimeModule*> modules_;
    std::vector<Component*> dispatch_;  // by (execution order, creation order)
    std::vector<Component*> pending_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<DelayedCall> calls_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    bool quitRequested_ = false;
    Runtime* previous_ = nullptr;
};

}  // namespace Engine
