#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// The player's identity on the game's server: an Ed25519 key pair, made at the first launch that needs
// it and kept in the data folder as player.key, readable by the player alone (mode 0600). The secret
// half never leaves that file: no log line, no request carries it.
class PlayerKey {
public:
    static constexpr const char* fileName = "player.key";

    // The folder's key, made first when there is none; none with `problem` when it cannot be read or made.
    [[nodiscard]] static std::optional<PlayerKey> LoadOrCreate(const std::filesystem::path& folder,
                                                               std::string& problem);

    // 64 hex digits.
    [[nodiscard]] std::string PublicHex() const;
    // The signed-request headers ("Name: value") for `method` `target` with `body`, at `unixSeconds`.
    [[nodiscard]] std::vector<std::string> SignedHeaders(const std::string& method, const std::string& target,
                                                         const std::string& body,
                                                         std::int64_t unixSeconds) const;

private:
    std::array<unsigned char, 64> secret_{};  // libsodium's secret key: the seed, then the public key
};

}  // namespace Platform
