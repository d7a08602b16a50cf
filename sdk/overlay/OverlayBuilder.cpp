/*
 * Assembles overlays from game objects with interface components. CreateCanvas makes the root, and
 * Panel, Label and Button hang parts under a parent through Placed, which sets the size and the
 * offset. Button is itself a Panel with a click component and a child label, so a caller restyles
 * its text through that child. Every object comes from Element, which gives it the RectTransform
 * that Rect relies on.
 */
#include "sdk/overlay/OverlayBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectOwner.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Text.h"

namespace Platform {

namespace {

constexpr Engine::Color buttonColor{0.0f, 0.74f, 0.83f, 1.0f};
constexpr Engine::Color labelOnButton{0.02f, 0.05f, 0.12f, 1.0f};

// Parts join their parent's scene: the canvas has already moved to the persistent one, and a part
// left in the game's scene would go with the next scene load.
Engine::GameObject* Element(const std::string& name, Engine::GameObject* parent) {
    // A null parent means a root object, made in the active scene.
    Engine::ObjectOwner& scene =
        parent != nullptr ? *parent->scene() : Engine::SceneManager::Current().ActiveScene();
    return scene.CreateObject(name, parent ? parent->transform() : nullptr,
                              &Engine::RectTransform::StaticType());
}

// The cast is not checked, so the object must have been made with a RectTransform, as Element
// does.
Engine::RectTransform& Rect(Engine::GameObject& object) {
    return *dynamic_cast<Engine::RectTransform*>(object.transform());
}

Engine::GameObject* Placed(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                           Engine::Vector2 size) {
    Engine::GameObject* element = Element(name, &parent);
    Rect(*element).sizeDelta(size);
    Rect(*element).anchoredPosition(position);
    return element;
}

}  // namespace

Engine::GameObject* OverlayBuilder::CreateCanvas(const std::string& name, const Engine::Color& backdrop) {
    Engine::GameObject* root = Element(name, nullptr);
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = overlaySortingOrder;
    canvas->modal = true;
    canvas->scaleMode = Engine::CanvasScaleMode::FitOrientation;
    Engine::GameObject* cover = Element("Backdrop", root);
    // Anchors at opposite corners with a zero sizeDelta stretch the backdrop over the whole
    // canvas, whatever its size.
    Rect(*cover).anchorMin({0, 0});
    Rect(*cover).anchorMax({1, 1});
    Rect(*cover).sizeDelta({0, 0});
    cover->AddComponent<Engine::Image>()->color = backdrop;
    // An event system added here sits on the root, so it lasts across scene loads and goes when
    // the overlay is destroyed.
    if (Engine::EventSystem::current() == nullptr) root->AddComponent<Engine::EventSystem>();
    Engine::SceneManager::DontDestroyOnLoad(*root);
    return root;
}

Engine::GameObject* OverlayBuilder::Panel(Engine::GameObject& parent, const std::string& name,
                                          Engine::Vector2 position, Engine::Vector2 size,
                                          const Engine::Color& color) {
    Engine::GameObject* panel = Placed(parent, name, position, size);
    panel->AddComponent<Engine::Image>()->color = color;
    // An overlay's own panel shrinks to fit an upright screen.
    if (parent.GetComponent<Engine::Canvas>() != nullptr) panel->AddComponent<Engine::ScaleToFit>();
    return panel;
}

Engine::Text* OverlayBuilder::Label(Engine::GameObject& parent, const std::string& name,
                                    const std::string& text, int fontSize, Engine::Vector2 position,
                                    Engine::Vector2 size) {
    auto* label = Placed(parent, name, position, size)->AddComponent<Engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = Engine::TextAnchor::MiddleCenter;
    // The label lets pointers through, so a tap on a button's text reaches the button under it.
    label->raycastTarget = false;
    return label;
}

Engine::Button* OverlayBuilder::Button(Engine::GameObject& parent, const std::string& name,
                                       const std::string& label, Engine::Vector2 position,
                                       Engine::Vector2 size) {
    // Panel adds ScaleToFit under a canvas parent, so a button placed straight on the canvas
    // shrinks to fit as well.
    Engine::GameObject* object = Panel(parent, name, position, size, buttonColor);
    auto* button = object->AddComponent<Engine::Button>();
    // The label is as large as the button and has no offset, so its centred text falls in the
    // button's middle.
    Label(*object, "Label", label, 36, {0, 0}, size)->color = labelOnButton;
    return button;
}

}  // namespace Platform
