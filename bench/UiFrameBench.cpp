// CPU cost of one interface frame: layout, state tints, tessellation and submission of 150 widgets
// (panels, buttons with labels, toggles, a changing counter text) through the headless device.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiModule.h"

namespace {

// Passing RectTransform's type to CreateObject gives the object that transform instead of a plain
// one, which is what lets the cast below be used unchecked. A null parent puts the object at the
// scene's root.
Engine::GameObject* Element(Engine::Scene& scene, const std::string& name, Engine::GameObject* parent,
                            Engine::Vector2 position, Engine::Vector2 size) {
    Engine::GameObject* object = scene.CreateObject(name, parent ? parent->transform() : nullptr,
                                                    &Engine::RectTransform::StaticType());
    auto* rt = dynamic_cast<Engine::RectTransform*>(object->transform());
    rt->sizeDelta(size);
    rt->anchoredPosition(position);
    return object;
}

// The scene is built and stepped once outside the timed loop. Each iteration then covers only the
// text change, Build and Submit; the runtime is not stepped again, so component updates stay out
// of the figure.
void UiFrame150Widgets(benchmark::State& state) {
    Engine::Runtime runtime;
    Engine::Screen::SetSize(1920, 1080);
    Engine::Scene& scene = runtime.Scenes().ActiveScene();
    Engine::GameObject* canvas = Element(scene, "Canvas", nullptr, {0, 0}, {0, 0});
    canvas->AddComponent<Engine::Canvas>();
    Engine::GameObject* screen = Element(scene, "Screen", canvas, {0, 0}, {1800, 1000});
    screen->AddComponent<Engine::CanvasGroup>()->alpha = 0.9f;
    Engine::Text* counter = nullptr;
    int widgets = 0;
    // The loop counts widgets while i counts panels. Every third panel also adds a label, so three
    // panels make four widgets: panels 0 to 110 give 148, and panel 111 with its label reaches
    // exactly 150.
    for (int i = 0; widgets < 150; ++i) {
        // Ten panels to a row, 170 apart across and 90 apart down. Panel 23 lands in column 3, row
        // 2, at (-290, -270). The division by 10 must stay an integer one, or the rows would
        // slant.
        const Engine::Vector2 at{static_cast<float>(i % 10) * 170 - 800,
                                 static_cast<float>(i / 10) * 90 - 450};
        Engine::GameObject* panel = Element(scene, "Panel" + std::to_string(i), screen, at, {160, 80});
        panel->AddComponent<Engine::Image>();
        ++widgets;
        if (i % 3 == 0) {
            panel->AddComponent<Engine::Button>();
            auto* label = Element(scene, "Label", panel, {0, 0}, {150, 70})->AddComponent<Engine::Text>();
            label->text = "Button " + std::to_string(i);
            label->fontSize = 28;
            label->alignment = Engine::TextAnchor::MiddleCenter;
            // Ends up as the label of the last button, panel 111, whose text the timed loop
            // rewrites.
            counter = label;
            ++widgets;
        } else if (i % 3 == 1) {
            panel->AddComponent<Engine::Toggle>();
        }
    }
    runtime.StepFrame(1.0 / 60.0);

    Engine::HeadlessDevice device;
    Engine::UiModule module;
    int frame = 0;
    for (auto _ : state) {
        // The text differs from the previous frame's on every pass, running from 0.5m to 999.5m
        // and then starting over, so its length stays bounded however many iterations run.
        counter->text = std::to_string(frame++ % 1000) + ".5m";
        device.BeginFrame(1920, 1080);
        module.Build();
        module.Submit(device);
        device.EndFrame();
        benchmark::DoNotOptimize(module.BuiltMesh().Vertices().data());
    }
    state.counters["widgets"] = widgets;
    state.counters["draws"] = static_cast<double>(device.Draws().size());
    // Each quad has four vertices.
    state.counters["quads"] = static_cast<double>(module.BuiltMesh().Vertices().size() / 4);
}
BENCHMARK(UiFrame150Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
