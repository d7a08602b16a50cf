#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine

namespace Platform {

// Builds the desktop services' in-game overlays (ad, mediation debugger, rating sheet) from the
// engine's interface widgets. Positions are in interface units from the parent's centre.
class OverlayBuilder {
public:
    static constexpr int overlaySortingOrder = 1000;

    // A modal root canvas drawn over the game's and kept across scene loads, with a full-screen
    // backdrop that catches every pointer; adds an event system when none is running, so its
    // buttons work.
    static Engine::GameObject* CreateCanvas(const std::string& name, const Engine::Color& backdrop);
    static Engine::GameObject* Panel(Engine::GameObject& parent, const std::string& name,
                                     Engine::Vector2 position, Engine::Vector2 size,
                                     const Engine::Color& color);
    static Engine::Text* Label(Engine::GameObject& parent, const std::string& name, const std::string& text,
                               int fontSize, Engine::Vector2 position, Engine::Vector2 size);
    static Engine::Button* Button(Engine::GameObject& parent, const std::string& name,
                                  const std::string& label, Engine::Vector2 position, Engine::Vector2 size);
};

}  // namespace Platform
