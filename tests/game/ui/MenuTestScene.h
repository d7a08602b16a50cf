#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/SceneHarness.h"

namespace Testing {

// A canvas with an event system, for building menus in code. Frames are stepped 50 ms at a time
// and the elapsed real time is counted (up to the end of the frame being run), so callbacks can be
// stamped with when they ran.
class MenuTestScene {
public:
    static constexpr double frame = 0.05;

    MenuTestScene() {
        canvas_ = Element("Canvas", nullptr);
        canvas_->AddComponent<Engine::Canvas>();
        events_ = Element("EventSystem", nullptr)->AddComponent<Engine::EventSystem>();
    }
    ~MenuTestScene() { Engine::Time::timeScale(1); }
    MenuTestScene(const MenuTestScene&) = delete;
    MenuTestScene& operator=(const MenuTestScene&) = delete;

    SceneHarness& harness() { return harness_; }
    Engine::GameObject* canvas() { return canvas_; }
    Engine::EventSystem& events() { return *events_; }
    [[nodiscard]] double now() const { return elapsed_; }

    Engine::GameObject* Element(std::string name, Engine::GameObject* parent) {
        return harness_.scene().CreateObject(std::move(name), parent ? parent->transform() : nullptr,
                                             &Engine::RectTransform::StaticType());
    }
    // An element under the canvas with a UI group (fully visible, as a scene would start it).
    Engine::GameObject* Grouped(std::string name) {
        Engine::GameObject* object = Element(std::move(name), canvas_);
        object->AddComponent<Engine::CanvasGroup>();
        return object;
    }
    static Engine::RectTransform* Rect(Engine::GameObject& object) {
        return dynamic_cast<Engine::RectTransform*>(object.transform());
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            elapsed_ += frame;
            harness_.Step(1, frame);
        }
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / frame + 0.5)); }

private:
    SceneHarness harness_;
    Engine::GameObject* canvas_ = nullptr;
    Engine::EventSystem* events_ = nullptr;
    double elapsed_ = 0;
};

}  // namespace Testing
