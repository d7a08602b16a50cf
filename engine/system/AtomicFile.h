#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// Writes a whole file beside its place and renames it over the old one, so a crash, a full disk or a
// second copy of the game never leaves half a file: readers see the old content or the new, never a
// mix. The file beside it is named after this process, so two writers never share it.
class AtomicFile {
public:
    enum class Durability {
        // Enough for a cache: the rename is atomic, but a power cut may lose the newest content.
        Cached,
        // A player's saved data: the content and the rename are on the disk before the call returns.
        Saved,
    };

    // The pieces written one after the other. Empty when done, else what went wrong, naming the file;
    // the old file is then untouched and nothing is left beside it.
    [[nodiscard]] static std::string Replace(const std::filesystem::path& file,
                                             std::initializer_list<std::string_view> pieces,
                                             Durability durability);
};

}  // namespace Engine
