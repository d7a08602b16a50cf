#pragma once

#include <functional>

namespace Engine {

// A thread-safe queue of work for the main thread, drained every frame before the frame ticks.
// Every asynchronous platform completion reaches the game through it.
class MainThread {
public:
    static void Post(std::function<void()> work);
    // Runs every pump, then everything posted so far (called by the runtime); returns how much
    // posted work ran.
    static int Drain();
    [[nodiscard]] static bool IsMainThread();
    static void BindToCurrentThread();
    static void Clear();

    // A pump feeds the queue from the main thread at the start of every drain, after the frame's
    // time has advanced, so what it posts runs in that same drain (timers on the engine clock). A
    // pump must not add or remove pumps. Returns the id that removes it.
    [[nodiscard]] static int AddPump(std::function<void()> pump);
    // Once this returns the pump is not running and never runs again.
    static void RemovePump(int id);
};

}  // namespace Engine
