#pragma once

#include <string>
#include <string_view>

namespace Platform {

// How a player signs a request to the game's server: an Ed25519 signature, by the player's key, over
// the method, the target, a timestamp, a nonce and the body, in the headers below. The server takes
// each nonce once and a timestamp only near its own time, so a request can neither be made in another
// player's name nor sent twice.
class SignedRequest {
public:
    static constexpr const char* keyHeader = "X-Spiralrun-Key";              // 64 hex digits
    static constexpr const char* timeHeader = "X-Spiralrun-Time";            // seconds since 1970, UTC
    static constexpr const char* nonceHeader = "X-Spiralrun-Nonce";          // 32 hex digits
    static constexpr const char* signatureHeader = "X-Spiralrun-Signature";  // 128 hex digits

    // The bytes the signature covers.
    [[nodiscard]] static std::string Message(std::string_view method, std::string_view target,
                                             std::string_view time, std::string_view nonce,
                                             std::string_view body);
};

}  // namespace Platform
