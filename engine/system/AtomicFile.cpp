/*
 * Replaces a file by writing the pieces to a temporary neighbour, closing it and renaming it into
 * place. For saved data the content is synced before the rename and the folder after it, so the
 * new name does not reach the disk ahead of its content. A failure up to and including the rename
 * removes the neighbour and comes back as text.
 */
#include "engine/system/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace Engine {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // A signal arrived before anything was written; try again.
        if (n < 0 && errno == EINTR) continue;
        // A write of nothing sets no errno, and the caller reports errno.
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        // A write may be partial: if 4096 of 10000 bytes went out, the loop goes on with the other
        // 5904.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The rename itself reaches the disk with the folder's entry.
void SyncFolder(const std::filesystem::path& folder) {
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::filesystem::path BesideFile(const std::filesystem::path& file) {
    // Built piece by piece: GCC 12 warns falsely (-Wrestrict) on "." + std::string + ".partial".
    std::string suffix(1, '.');
    // Process 412 writes "save.json" through "save.json.412.partial", in the same folder because a
    // rename cannot cross file systems.
    suffix += std::to_string(::getpid());
    suffix += ".partial";
    std::filesystem::path beside = file;
    beside += suffix;
    return beside;
}

}  // namespace

std::string AtomicFile::Replace(const std::filesystem::path& file,
                                std::initializer_list<std::string_view> pieces, Durability durability) {
    const std::filesystem::path beside = BesideFile(file);
    const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot write " + beside.string() + ": " + std::strerror(errno);
    int failure = 0;
    for (std::string_view piece : pieces) {
        // Keeps the first error and skips the pieces after it.
        if (failure == 0 && !WriteAll(fd, piece)) failure = errno;
    }
    if (failure == 0 && durability == Durability::Saved && ::fsync(fd) != 0) failure = errno;
    // Some file systems report a failed write only on close.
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
    // A bare file name has no parent path; its folder is the working directory.
    if (durability == Durability::Saved) SyncFolder(file.parent_path().empty() ? "." : file.parent_path());
    return {};
}

}  // namespace Engine
