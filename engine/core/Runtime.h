#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"

namespace Engine {

class Component;
class GameObject;
class Object;
class RuntimeModule;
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

    [[nodiscard]] SceneManager& Scenes() { return *scenes_; }

    // Platform events: pause and focus hooks of every active component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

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

    std::unique_ptr<SceneManager> scenes_;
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
