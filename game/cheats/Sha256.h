#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Halvex::Spiralrun {

// SHA-256 (FIPS 180-4) of a byte string, computed by OpenSSL (by libmd in the web build).
class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    [[nodiscard]] static Digest Hash(std::string_view bytes);
    // Lowercase hexadecimal, 64 characters.
    [[nodiscard]] static std::string HexDigest(std::string_view bytes);
};

}  // namespace Halvex::Spiralrun
