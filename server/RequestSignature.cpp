/*
 * Decides who signed a request, from four of its headers. Check tests the key's form, the time and
 * the nonce's form first, then rebuilds the signed message and verifies it with libsodium. The
 * first failure sets the problem and returns an empty Signer. Used nonces are not remembered here:
 * turning down a repeated one is up to the caller, for which RunStore has TakeNonce.
 */
#include "server/RequestSignature.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <vector>

#include "sdk/online/SignedRequest.h"

namespace Server {

namespace {

using Platform::SignedRequest;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Exactly `size` bytes from hex digits, or none.
bool FromHex(const std::string& hex, std::size_t size, std::vector<unsigned char>& bytes) {
    if (hex.size() != 2 * size) return false;
    bytes.assign(size, 0);
    std::size_t written = 0;
    return sodium_hex2bin(bytes.data(), size, hex.data(), hex.size(), nullptr, &written, nullptr) == 0 &&
           written == size;
}

}  // namespace

RequestSignature::Signer RequestSignature::Check(const HttpRequest& request, std::int64_t nowMs,
                                                 std::string& problem) {
    // Lower case gives each key one spelling, so one player does not count as two.
    const std::string key = Lower(request.Header(Lower(SignedRequest::keyHeader)));
    const std::string time = request.Header(Lower(SignedRequest::timeHeader));
    const std::string nonce = Lower(request.Header(Lower(SignedRequest::nonceHeader)));
    const std::string signature = request.Header(Lower(SignedRequest::signatureHeader));
    std::vector<unsigned char> keyBytes;
    std::vector<unsigned char> nonceBytes;
    std::vector<unsigned char> signatureBytes;
    if (!FromHex(key, crypto_sign_PUBLICKEYBYTES, keyBytes)) {
        problem = "the request is not signed by a player key";
        return {};
    }
    std::int64_t seconds = 0;
    // from_chars stops at the first character that does not fit a number, so the end is compared
    // too: 12x is refused.
    const auto [end, error] = std::from_chars(time.data(), time.data() + time.size(), seconds);
    if (time.empty() || error != std::errc{} || end != time.data() + time.size()) {
        problem = "the request has no timestamp";
        return {};
    }
    // Both ends count: at 1000000 seconds, 999700 to 1000300 pass.
    if (seconds < nowMs / 1000 - windowSeconds || seconds > nowMs / 1000 + windowSeconds) {
        problem = "the request's timestamp is more than 5 minutes from the server's time";
        return {};
    }
    if (!FromHex(nonce, 16, nonceBytes)) {
        problem = "the request has no nonce of 32 hex digits";
        return {};
    }
    // The time goes in as received but the nonce in lower case, so the signature is checked over
    // that spelling.
    const std::string message =
        SignedRequest::Message(request.method, request.target, time, nonce, request.body);
    // Decoding comes first, so the verifier gets a full 64 bytes.
    if (!FromHex(signature, crypto_sign_BYTES, signatureBytes) ||
        crypto_sign_verify_detached(signatureBytes.data(),
                                    reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                    keyBytes.data()) != 0) {
        problem = "the request's signature does not hold";
        return {};
    }
    return {key, nonce};
}

}  // namespace Server
