#pragma once

#include <functional>

namespace Engine {
class Component;
}

namespace Halvex::Spiralrun {

// What is up over the game's screens and answers the back key before the game's state does: a
// dialog, a popup, a panel. The one opened last answers; while anything is open it holds the keys,
// so the game's own (the pause key) wait. A rewarded video and the platform's popups come first.
class BackKeyStack {
public:
    BackKeyStack() = delete;

    // `owner` holds the back key, answering with `onBackKey`, until it closes or is destroyed.
    static void Open(Engine::Component& owner, std::function<void()> onBackKey);
    static void Close(const Engine::Component& owner);
    // Hands this frame's back key to what is open; false when nothing is, and the game may use it.
    static bool Offer();
    // Something of the game's own is open.
    [[nodiscard]] static bool AnyOpen();
};

}  // namespace Halvex::Spiralrun
