/*
 * Keeps the player's identity as a 32-byte seed on disk and signs requests with the Ed25519 pair
 * derived from it. LoadOrCreate reads the seed, or draws and saves a new one, then expands it into
 * secret_, which the other methods only read. SignedHeaders binds method, target, body, time and a
 * random nonce into one signature and returns them as header lines.
 */
#include "sdk/online/PlayerKey.h"

#include <sodium.h>
#include <sys/stat.h>

#include "engine/system/AtomicFile.h"
#include "engine/system/BoundedFile.h"
#include "sdk/online/SignedRequest.h"

namespace Platform {

namespace {

constexpr std::size_t seedBytes = crypto_sign_SEEDBYTES;

// libsodium also writes a closing NUL, so the buffer has one character more than the digits and
// loses it afterwards: 16 bytes need 33 characters and give 32 digits.
std::string Hex(const unsigned char* bytes, std::size_t size) {
    std::string hex(2 * size + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

}  // namespace

std::optional<PlayerKey> PlayerKey::LoadOrCreate(const std::filesystem::path& folder, std::string& problem) {
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure.
    if (sodium_init() < 0) {
        problem = "libsodium did not start";
        return std::nullopt;
    }
    const std::filesystem::path path = folder / fileName;
    std::array<unsigned char, seedBytes> seed{};
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        // Bounded and without blocking: a FIFO or a device in its place is refused at once.
        std::string readProblem;
        // The limit is one byte above the seed's size, so a longer file cannot pass for a key by
        // being cut to 32 bytes. A failed read becomes an empty string and fails the same size
        // check.
        const std::string bytes =
            Engine::BoundedFile::Read(path, seedBytes + 1, readProblem).value_or(std::string());
        if (bytes.size() != seedBytes) {
            // The file is left as it is: writing a new seed over it would give the player another
            // identity.
            problem = path.string() + " is not a player key; move it away to make a new one";
            return std::nullopt;
        }
        std::copy(bytes.begin(), bytes.end(), seed.begin());
        // A copied or restored file may have come back readable by others.
        chmod(path.c_str(), 0600);
    } else {
        std::filesystem::create_directories(folder, error);
        randombytes_buf(seed.data(), seed.size());
        // Readable by its owner only, and whole or absent after a crash.
        problem = Engine::AtomicFile::Replace(
            path, {std::string_view(reinterpret_cast<const char*>(seed.data()), seed.size())},
            Engine::AtomicFile::Durability::Saved, Engine::AtomicFile::Access::OwnerOnly);
        if (!problem.empty()) {
            sodium_memzero(seed.data(), seed.size());
            return std::nullopt;
        }
    }
    PlayerKey key;
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
    // The same seed gives the same pair each time, which is why the seed alone is stored.
    crypto_sign_seed_keypair(publicKey.data(), key.secret_.data(), seed.data());
    sodium_memzero(seed.data(), seed.size());
    return key;
}

std::string PlayerKey::PublicHex() const {
    // The public key is the second half of secret_: bytes 32 to 63.
    return Hex(secret_.data() + seedBytes, crypto_sign_PUBLICKEYBYTES);
}

std::vector<std::string> PlayerKey::SignedHeaders(const std::string& method, const std::string& target,
                                                  const std::string& body, std::int64_t unixSeconds) const {
    // A fresh nonce makes two requests with the same body in the same second differ.
    std::array<unsigned char, 16> nonceBytes{};
    randombytes_buf(nonceBytes.data(), nonceBytes.size());
    const std::string nonce = Hex(nonceBytes.data(), nonceBytes.size());
    const std::string time = std::to_string(unixSeconds);
    // Message gets the same time and nonce strings that go into the headers; any difference
    // between them would break verification.
    const std::string message = SignedRequest::Message(method, target, time, nonce, body);
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), secret_.data());
    return {std::string(SignedRequest::keyHeader) + ": " + PublicHex(),
            std::string(SignedRequest::timeHeader) + ": " + time,
            std::string(SignedRequest::nonceHeader) + ": " + nonce,
            std::string(SignedRequest::signatureHeader) + ": " + Hex(signature.data(), signature.size())};
}

}  // namespace Platform
