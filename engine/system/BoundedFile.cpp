/*
 * Reads a whole regular file up to a byte limit, and appends bytes to one, reporting failures as
 * text for the caller to show. Both operations open without blocking and then check the opened
 * descriptor itself, so the file that was checked is the one that is used. The descriptor is owned
 * by a small guard that closes it on each return path.
 */
#include "engine/system/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    // A copy would close the same descriptor twice, possibly hitting one that had been reused in
    // between.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_;
};

std::string TooLarge(std::size_t maxBytes) {
    return "is larger than the " + BoundedFile::SizeText(maxBytes) + " limit";
}

}  // namespace

// On failure returns nullopt with the reason in `problem`; on success `problem` is left as it was.
// An empty file gives an empty string, not nullopt.
std::optional<std::string> BoundedFile::Read(const std::filesystem::path& file, std::size_t maxBytes,
                                             std::string& problem) {
    // Non-blocking, so opening a FIFO with no writer returns at once; fstat then refuses it.
    const Descriptor fd(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        // A file where a folder of the path should be means there is no such file either.
        problem = errno == ENOENT || errno == ENOTDIR ? "not found" : std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = "is not a regular file";
        return std::nullopt;
    }
    // Refuses an oversized file before any memory is set aside for it.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        problem = TooLarge(maxBytes);
        return std::nullopt;
    }
    // The reported size is only a starting guess; the loop below finds the real end.
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t filled = 0;
    // One byte past the limit tells a file that grew since fstat.
    for (;;) {
        // Keeps room for at least one byte, since a zero-length read returns 0 and would pass for
        // the end of the file. With a limit of 1000 and a 1000-byte file, the full buffer grows to
        // 1001: the next read returns 0 at the true end, or 1 if the file has grown, which is then
        // refused.
        if (filled == text.size()) text.resize(std::min(maxBytes + 1, text.size() * 2 + 4096));
        const ssize_t got = read(fd.get(), text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
        if (filled > maxBytes) {
            problem = TooLarge(maxBytes);
            return std::nullopt;
        }
    }
    // Drops the unused room, and the zero bytes left over if the file shrank while being read.
    text.resize(filled);
    return text;
}

// Returns an empty string when done, else the reason. Creates a missing file but not its folder. A
// failure partway leaves the bytes already written in the file.
std::string BoundedFile::Append(const std::filesystem::path& file, std::string_view bytes) {
    const Descriptor fd(open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644));
    // A FIFO with no reader refuses a non-blocking writer with ENXIO.
    if (fd.get() < 0) return errno == ENXIO ? std::string("is not a regular file") : std::strerror(errno);
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) return std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return "is not a regular file";
    while (!bytes.empty()) {
        const ssize_t n = write(fd.get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0 ? std::string("nothing written") : std::strerror(errno);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// Uses a larger unit only when it divides evenly, so the text is exact: 2097152 gives "2 MiB",
// 1572864 gives "1536 KiB" and 1500 gives "1500 bytes".
std::string BoundedFile::SizeText(std::size_t bytes) {
    constexpr std::size_t kib = 1024;
    if (bytes >= kib * kib && bytes % (kib * kib) == 0) return std::to_string(bytes / (kib * kib)) + " MiB";
    if (bytes >= kib && bytes % kib == 0) return std::to_string(bytes / kib) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace Engine
