#pragma once

#include <memory>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Testing {

// A runtime of its own for one test: frames stepped with exact durations, log lines captured.
class SceneHarness {
public:
    SceneHarness() = default;

    Engine::Runtime& runtime() { return runtime_; }
    Engine::Scene& scene() { return runtime_.Scenes().ActiveScene(); }
    Engine::LogCapture& log() { return log_; }

    // Steps `frames` frames of `seconds` real time each (scaled by the time scale).
    void Step(int frames = 1, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) runtime_.StepFrame(seconds);
    }
    // Steps frames of `frameSeconds` until `totalSeconds` of real time have passed.
    void StepSeconds(double totalSeconds, double frameSeconds = 1.0 / 60.0) {
        const int frames = static_cast<int>(totalSeconds / frameSeconds + 0.5);
        Step(frames, frameSeconds);
    }
    void LoadScene(std::string_view json) { runtime_.Scenes().LoadSceneFromText(json, "test-scene.json"); }
    Engine::GameObject* Create(std::string name, Engine::Transform* parent = nullptr) {
        return scene().CreateObject(std::move(name), parent);
    }

private:
    Engine::LogCapture log_;
    Engine::Runtime runtime_;
};

}  // namespace Testing
