#pragma once

#include <cstdint>
#include <string>

#include "server/HttpRequest.h"

namespace Server {

// Checks a request's player signature (see Platform::SignedRequest): a well-formed key, a timestamp
// within `windowSeconds` of the server's time, a nonce, and an Ed25519 signature that holds.
class RequestSignature {
public:
    static constexpr std::int64_t windowSeconds = 300;

    struct Signer {
        std::string playerKey;  // 64 lowercase hex digits
        std::string nonce;      // 32 lowercase hex digits
    };

    // The signer, or empty `playerKey` with `problem` saying what is wrong.
    [[nodiscard]] static Signer Check(const HttpRequest& request, std::int64_t nowMs, std::string& problem);
};

}  // namespace Server
