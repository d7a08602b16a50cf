#pragma once

#include <cstdint>

namespace Engine {

// The web build keeps the data folder in the browser's IndexedDB: the page loads it into memory
// before the game starts, and this writes it back after any frame that changed a file in it, so
// every save of the preference store, the leaderboard or a service file outlives a reload.
class WebDataFolder {
public:
    // Main thread, once a frame: starts a write-back when a file was added, changed or removed.
    static void FlushIfChanged();

private:
    // Path, size and time of every file in the folder, folded into one number.
    [[nodiscard]] static std::uint64_t Fingerprint();
};

}  // namespace Engine
