/*
 * Keeps a queue as a folder of files whose names carry the order, so the folder itself is the only
 * shared state. Put adds a file, while Oldest, Newest and Count list the folder afresh on each
 * call through ItemFiles. A caller passes an item it got from Oldest back to Remove once it is
 * delivered; until then later calls return it again.
 */
#include "engine/system/DurableQueue.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <system_error>

#include "engine/system/AtomicFile.h"
#include "engine/system/BoundedFile.h"

namespace Engine {

namespace {

// Names sort by when they were put; the random part keeps two games' items apart.
std::string NewItemName() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    std::random_device source;
    const std::uint64_t random = (std::uint64_t{source()} << 32) | source();
    // Zero padding makes text order match number order: 255 ms ends in "0ff" and sorts before 256
    // ms, "100", whereas a bare "ff" would sort after it. Items of the same millisecond fall in
    // random order.
    return fmt::format("{:016x}-{:016x}{}", static_cast<std::uint64_t>(ms), random,
                       DurableQueue::itemExtension);
}

}  // namespace

DurableQueue::DurableQueue(std::filesystem::path folder, std::size_t maxItemBytes)
    : folder_(std::move(folder)), maxItemBytes_(maxItemBytes) {}

std::string DurableQueue::Put(std::string_view bytes) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) return "cannot make " + folder_.string() + ": " + error.message();
    return AtomicFile::Replace(folder_ / NewItemName(), {bytes}, AtomicFile::Durability::Saved);
}

std::vector<std::filesystem::path> DurableQueue::ItemFiles() const {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A folder that does not exist yet sets `error`, so the list comes back empty.
    for (std::filesystem::directory_iterator entry(folder_, error), end; !error && entry != end;
         entry.increment(error)) {
        // Only the last extension counts, so "a.item.refused" is passed over from then on.
        if (entry->path().extension() == itemExtension) files.push_back(entry->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<DurableQueue::Item> DurableQueue::Oldest(std::size_t limit, std::vector<std::string>& problems) {
    std::vector<Item> items;
    for (const std::filesystem::path& file : ItemFiles()) {
        // Counts items read, not files tried, so a refused file does not use up the limit.
        if (items.size() == limit) break;
        std::string problem;
        if (std::optional<std::string> bytes = BoundedFile::Read(file, maxItemBytes_, problem)) {
            items.push_back({file, std::move(*bytes)});
            continue;
        }
        // Another game may have delivered it since the listing.
        if (problem == "not found") continue;
        std::error_code error;
        std::filesystem::rename(file, std::filesystem::path(file) += ".refused", error);
        problems.push_back(file.string() + " " + problem + "; moved it aside");
    }
    return items;
}

std::vector<DurableQueue::Item> DurableQueue::Newest(std::size_t limit) const {
    const std::vector<std::filesystem::path> files = ItemFiles();
    std::vector<Item> items;
    // With 5 files and a limit of 2 this starts at index 3; the comparison keeps the unsigned
    // subtraction from wrapping. An unreadable file in that range is not replaced by an older one.
    for (std::size_t i = files.size() > limit ? files.size() - limit : 0; i < files.size(); ++i) {
        std::string problem;
        if (std::optional<std::string> bytes = BoundedFile::Read(files[i], maxItemBytes_, problem))
            items.push_back({files[i], std::move(*bytes)});
    }
    return items;
}

std::string DurableQueue::Remove(const Item& item) const {
    std::error_code error;
    // A file already gone sets no error, so removing an item twice succeeds.
    std::filesystem::remove(item.file, error);
    return error ? "cannot remove " + item.file.string() + ": " + error.message() : std::string();
}

std::size_t DurableQueue::Count() const {
    return ItemFiles().size();
}

}  // namespace Engine
