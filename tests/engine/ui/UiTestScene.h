#pragma once

#include <string>

#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/SceneHarness.h"

namespace Testing {

// A scene with one canvas on a 1920×1080 screen (scale 1, so interface units are pixels), an event
// system, and scripted input sampled every frame.
class UiTestScene {
public:
    UiTestScene() : input_(scripted_) {
        Engine::Screen::SetSize(1920, 1080);
        harness_.runtime().AddModule(&input_);
        canvas_ = Element("Canvas", nullptr);
        canvas_->AddComponent<Engine::Canvas>();
        events_ = Element("EventSystem", nullptr)->AddComponent<Engine::EventSystem>();
    }
    ~UiTestScene() { harness_.runtime().RemoveModule(&input_); }
    UiTestScene(const UiTestScene&) = delete;
    UiTestScene& operator=(const UiTestScene&) = delete;

    SceneHarness& harness() { return harness_; }
    Engine::ScriptedInputSource& input() { return scripted_; }
    Engine::GameObject* canvas() { return canvas_; }
    Engine::EventSystem& events() { return *events_; }

    // An object with a RectTransform under `parent` (the canvas when null and not a root).
    Engine::GameObject* Element(std::string name, Engine::GameObject* parent) {
        return harness_.scene().CreateObject(std::move(name), parent ? parent->transform() : nullptr,
                                             &Engine::RectTransform::StaticType());
    }
    // A centred-anchor element at `position` (pivot offset from the parent's centre) of `size`.
    Engine::GameObject* Box(std::string name, Engine::GameObject* parent, Engine::Vector2 position,
                            Engine::Vector2 size) {
        Engine::GameObject* box = Element(std::move(name), parent ? parent : canvas_);
        auto* rt = Rect(*box);
        rt->sizeDelta(size);
        rt->anchoredPosition(position);
        return box;
    }
    // A box with an Image that catches the pointer.
    Engine::GameObject* Panel(std::string name, Engine::GameObject* parent, Engine::Vector2 position,
                              Engine::Vector2 size) {
        Engine::GameObject* panel = Box(std::move(name), parent, position, size);
        panel->AddComponent<Engine::Image>();
        return panel;
    }
    static Engine::RectTransform* Rect(Engine::GameObject& object) {
        return dynamic_cast<Engine::RectTransform*>(object.transform());
    }
    // Screen point of the canvas centre plus `offset` (the canvas is 1920×1080 at scale 1).
    static Engine::Vector2 Screen(Engine::Vector2 offset) { return Engine::Vector2(960, 540) + offset; }

    // A mouse click (down and up in one frame) at a screen point.
    void Click(Engine::Vector2 screenPoint) {
        scripted_.MoveMouse(screenPoint);
        scripted_.MouseDown(0);
        scripted_.MouseUp(0);
        harness_.Step();
    }
    void Tap(Engine::Key key) {
        scripted_.Tap(key);
        harness_.Step();
    }

private:
    SceneHarness harness_;
    Engine::ScriptedInputSource scripted_;
    Engine::InputModule input_;
    Engine::GameObject* canvas_ = nullptr;
    Engine::EventSystem* events_ = nullptr;
};

}  // namespace Testing
