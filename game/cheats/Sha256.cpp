/*
 * Computes SHA-256 digests through a library chosen at build time. HexDigest works on the result
 * of Hash, so its text form does not depend on which library was used.
 */
#include "game/cheats/Sha256.h"

#ifdef __EMSCRIPTEN__
#include <sha2.h>
#else
#include <openssl/evp.h>
#endif

#include <stdexcept>

namespace Halvex::Spiralrun {

Sha256::Digest Sha256::Hash(std::string_view bytes) {
    Digest digest{};
#ifdef __EMSCRIPTEN__
    SHA2_CTX context;
    SHA256Init(&context);
    SHA256Update(&context, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    SHA256Final(digest.data(), &context);
    return digest;
#else
    unsigned int length = 0;
    // EVP_Digest returns 1 on success; the length must also fill the 32-byte array exactly.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != digest.size()) {
        throw std::runtime_error("cheats: OpenSSL could not compute a SHA-256 digest");
    }
    return digest;
#endif
}

std::string Sha256::HexDigest(std::string_view bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : Hash(bytes)) {
        // High half first, so the byte 0x3a becomes "3a".
        text += hex[byte >> 4];
        text += hex[byte & 0x0f];
    }
    return text;
}

}  // namespace Halvex::Spiralrun
