#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// Writes a whole file beside its place and renames it over the old one, so a crash, a full disk or a
// second copy of the game never leaves half a file: readers see the old content or the new, never a
// mix. The file beside it is made afresh under a name nobody can guess (this process's id and random
// digits), so two writers never share it and a link planted beforehand is never followed.
class AtomicFile {
public:
    enum class Durability {
        // Enough for a cache: the rename is atomic, but a power cut may lose the newest content.
        Cached,
        // A player's saved data: the content and the rename are on the disk before the call returns.
        Saved,
    };
    enum class Access {
        Everyone,
        // A secret such as a signing key: only the file's owner may read it, from its first byte on.
        OwnerOnly,
    };

    // The pieces written one after the other. Empty when done, else what went wrong, naming the file;
    // the old file is then untouched and nothing is left beside it.
    [[nodiscard]] static std::string Replace(const std::filesystem::path& file,
                                             std::initializer_list<std::string_view> pieces,
                                             Durability durability, Access access = Access::Everyone);
    // At start: removes the files a killed writer left beside their places in `folder`, those whose
    // process is gone or that are older than an hour; never a live game's. Returns how many.
    static std::size_t RemoveLeftovers(const std::filesystem::path& folder);
};

}  // namespace Engine
