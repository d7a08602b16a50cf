#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Items that must outlive the process until they are delivered: one file each in a folder of the data
// folder, written whole and synced before Put returns, so an item put is never lost to a kill or a
// power cut. Each item gets a file of its own, so two games on one folder never write over each
// other's, and an item is removed only once its own delivery is done. The same queue serves any
// destination (the leaderboard file now, a server later). Callers serialize use of one queue.
class DurableQueue {
public:
    struct Item {
        std::filesystem::path file;
        std::string bytes;
    };

    // `maxItemBytes` bounds what is read back: a larger file is no item of ours.
    DurableQueue(std::filesystem::path folder, std::size_t maxItemBytes);

    // Empty once the item is on disk, else what went wrong.
    [[nodiscard]] std::string Put(std::string_view bytes);
    // The oldest `limit` items, oldest first. Files that cannot be items (too large, not regular,
    // unreadable) are moved aside under a ".refused" name, each named in `problems`.
    [[nodiscard]] std::vector<Item> Oldest(std::size_t limit, std::vector<std::string>& problems);
    // The newest `limit` items, oldest first, read without touching anything: for showing what waits
    // while a delivery may be under way. Files that cannot be items are left out.
    [[nodiscard]] std::vector<Item> Newest(std::size_t limit) const;
    // After its delivery; empty, or why it could not be removed.
    [[nodiscard]] std::string Remove(const Item& item) const;
    // How many items wait (another game's included).
    [[nodiscard]] std::size_t Count() const;
    [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }

    static constexpr const char* itemExtension = ".item";

private:
    [[nodiscard]] std::vector<std::filesystem::path> ItemFiles() const;

    std::filesystem::path folder_;
    std::size_t maxItemBytes_;
};

}  // namespace Engine
