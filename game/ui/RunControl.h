#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace Engine {
class Component;
}

namespace Halvex::Spiralrun {

// What the screens ask of the run: start one, pause, resume, quit, continue, go back to the menus.
// The game manager answers while it lives, so the screens never need to know it.
class RunControl {
public:
    virtual ~RunControl() = default;

    // Starts a run on `course`, one of RunCourse's labels ("easy", "medium", "hard", "daily").
    virtual void StartCourse(const std::string& course) = 0;
    virtual void PauseGame() = 0;
    virtual void ResumeGame() = 0;
    virtual void QuitGame() = 0;
    virtual void ContinueWithAdvert() = 0;
    virtual void OnShowMainMenu() = 0;

    // `owner` answers through `control` until it withdraws or is destroyed.
    static void Serve(Engine::Component& owner, RunControl& control);
    static void Withdraw(const Engine::Component& owner);
    // Throws Engine::NullReferenceError while nobody answers, as a missing game manager would.
    [[nodiscard]] static RunControl& Current();

protected:
    RunControl() = default;
    RunControl(const RunControl&) = default;
    RunControl& operator=(const RunControl&) = default;
};

}  // namespace Halvex::Spiralrun
