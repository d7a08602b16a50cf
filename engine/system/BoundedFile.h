#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Reads files that come from outside the program (assets, remote settings) without trusting them:
// only regular files, and only up to a size limit checked before anything is read. A FIFO or a device
// (/dev/zero) is refused at once instead of blocking or filling memory.
class BoundedFile {
public:
    // The whole file, or nothing with `problem` saying why ("not found", "is not a regular file",
    // "is larger than the 16 MiB limit", the system's error).
    [[nodiscard]] static std::optional<std::string> Read(const std::filesystem::path& file,
                                                         std::size_t maxBytes, std::string& problem);
    // Appends `bytes` to a regular file, made if missing; a FIFO, device, folder or socket there is
    // refused at once instead of blocking. Empty when done, else the problem.
    [[nodiscard]] static std::string Append(const std::filesystem::path& file, std::string_view bytes);
    // "16 MiB", "512 KiB" or "300 bytes".
    [[nodiscard]] static std::string SizeText(std::size_t bytes);
};

}  // namespace Engine
