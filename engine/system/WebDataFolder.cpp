/*
 * Notices changes in the data folder by hashing file paths, sizes and times, and asks the page to
 * write the folder back when the hash differs from the last one flushed.
 */
#include "engine/system/WebDataFolder.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/system/Application.h"

namespace Engine {

namespace {

// Unsigned overflow wraps by definition, and the order of the values affects the result.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * 1099511628211ULL;
}

}  // namespace

std::uint64_t WebDataFolder::Fingerprint() {
    std::uint64_t hash = 14695981039346656037ULL;
    std::error_code error;
    std::filesystem::recursive_directory_iterator entry(Application::persistentDataPath(), error);
    for (; !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        if (!entry->is_regular_file(error)) continue;
        hash = Mix(hash, std::hash<std::string>{}(entry->path().string()));
        hash = Mix(hash, static_cast<std::uint64_t>(entry->file_size(error)));
        hash =
            Mix(hash, static_cast<std::uint64_t>(entry->last_write_time(error).time_since_epoch().count()));
    }
    return hash;
}

void WebDataFolder::FlushIfChanged() {
    // Set on the first call only, giving later calls their baseline.
    static std::uint64_t flushed = Fingerprint();
    const std::uint64_t now = Fingerprint();
    if (now == flushed) return;
    // Recorded before the flush starts, so an unchanged folder does not request another one next
    // time.
    flushed = now;
    // The page's flush queues itself behind one still running (dist/web/pre.js).
    EM_ASM({ Module.flushDataFolder(); });
}

}  // namespace Engine
