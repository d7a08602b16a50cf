#pragma once

#include <functional>

namespace Engine {

// A thread-safe queue of work for the main thread, drained every frame before the frame ticks.
// Every asynchronous platform completion reaches the game through it.
class MainThread {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far (called by the runtime); returns how many ran.
    static int Drain();
    [[nodiscard]] static bool IsMainThread();
    static void BindToCurrentThread();
    static void Clear();
};

}  // namespace Engine
