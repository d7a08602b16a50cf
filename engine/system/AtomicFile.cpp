/*
 * Replaces a file by writing a uniquely named neighbour and renaming it into place, and clears
 * away neighbours that interrupted writers left. BesideFile puts the process id into the name;
 * WriterOf reads it back so that IsLeftover can tell whether that process still exists. The two
 * must agree on the name's format, and a change to one needs the same change in the other.
 */
#include "engine/system/AtomicFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>

namespace Engine {

namespace {

// On false, errno holds the reason, which Replace reads right away.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno, so one is supplied for the caller's message.
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        // A write may take only part of the data: if 4 of 10 bytes went out, the next round offers
        // the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The rename itself reaches the disk with the folder's entry.
void SyncFolder(const std::filesystem::path& folder) {
    // Best effort: by now the new file is in place, so a folder that cannot be opened or synced is
    // not reported.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

constexpr std::string_view partialSuffix = ".partial";
// A leftover whose writer may still run is removed only once it is this old.
constexpr auto leftoverAge = std::chrono::hours(1);

// "<file>.<pid>.<16 random hex digits>.partial": the pid says whose it is, the random part makes
// the name one nobody can plant a link at beforehand.
std::filesystem::path BesideFile(const std::filesystem::path& file) {
    std::random_device source;
    // Each draw gives 32 bits; two of them fill the 16 hex digits that WriterOf looks for.
    const std::uint64_t random = (std::uint64_t{source()} << 32) | source();
    std::filesystem::path beside = file;
    // Appending to the full path keeps the new file in the same folder and so on the same file
    // system, which rename requires.
    beside += fmt::format(".{}.{:016x}{}", ::getpid(), random, partialSuffix);
    return beside;
}

// The writer named in a leftover's name, also in the older "<file>.<pid>.partial" form.
std::optional<pid_t> WriterOf(std::string_view name) {
    // The caller must have checked that the name ends with the suffix.
    name.remove_suffix(partialSuffix.size());
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    // For "save.json.4242.00ff00ff00ff00ff.partial" the last part has 16 hex digits, so it is cut
    // off and the dot before 4242 becomes the last one. In "save.json.4242.partial" the last part
    // is already the pid.
    if (name.size() - dot - 1 == 16 &&
        name.find_first_not_of("0123456789abcdef", dot + 1) == std::string_view::npos) {
        name = name.substr(0, dot);
        dot = name.rfind('.');
        if (dot == std::string_view::npos) return std::nullopt;
    }
    pid_t pid = 0;
    const std::string_view digits = name.substr(dot + 1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // The whole part has to be a number. Zero and negatives are rejected because kill would take
    // them as process groups, not as one process.
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) return std::nullopt;
    return pid;
}

bool IsLeftover(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    if (!name.ends_with(partialSuffix)) return false;
    struct stat info {};
    // lstat looks at a link itself, not at its target; folders and devices are left alone.
    if (::lstat(file.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) return false;
    const std::optional<pid_t> writer = WriterOf(name);
    // Signal 0 delivers nothing and only tests for the process. Any other outcome, such as EPERM
    // for another user's process, leaves the decision to the file's age.
    if (writer && ::kill(*writer, 0) != 0 && errno == ESRCH) return true;
    const auto age = std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(info.st_mtime);
    return age > leftoverAge;
}

}  // namespace

std::string AtomicFile::Replace(const std::filesystem::path& file,
                                std::initializer_list<std::string_view> pieces, Durability durability,
                                Access access) {
    const std::filesystem::path beside = BesideFile(file);
    // Made here and now, never an existing file or link of that name.
    const mode_t mode = access == Access::OwnerOnly ? 0600 : 0644;
    // O_EXCL makes the open fail if the name is taken. The mode is given at creation, so there is
    // no moment with wider access.
    const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return "cannot write " + beside.string() + ": " + std::strerror(errno);
    int failure = 0;
    for (std::string_view piece : pieces) {
        // After the first failure the remaining pieces are skipped and its errno is kept for the
        // message.
        if (failure == 0 && !WriteAll(fd, piece)) failure = errno;
    }
    // Must come before the rename, or a power cut could leave the final name pointing at content
    // that never reached the disk.
    if (failure == 0 && durability == Durability::Saved && ::fsync(fd) != 0) failure = errno;
    // Closes on failure too, and can itself report a late write error; an earlier failure takes
    // precedence.
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        std::error_code ignored;
        std::filesystem::remove(beside, ignored);
        return "cannot write " + beside.string() + ": " + std::strerror(failure);
    }
    std::error_code error;
    std::filesystem::rename(beside, file, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(beside, ignored);
        return "cannot replace " + file.string() + ": " + error.message();
    }
    // A bare file name has an empty parent path, which stands for the working directory.
    if (durability == Durability::Saved) SyncFolder(file.parent_path().empty() ? "." : file.parent_path());
    return {};
}

std::size_t AtomicFile::RemoveLeftovers(const std::filesystem::path& folder) {
    std::size_t removed = 0;
    std::error_code error;
    // A missing or unreadable folder sets the error and ends the loop, giving the count so far
    // instead of an exception.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        if (IsLeftover(entry->path()) && std::filesystem::remove(entry->path(), ignored)) ++removed;
    }
    return removed;
}

}  // namespace Engine
