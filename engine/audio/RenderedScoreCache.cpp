/*
 * Stores a score's rendered samples as a fixed header followed by raw floats, and returns them
 * only if they match what the caller expects. KeyOf hashes the score text, FileFor puts that key
 * in the file name, and the constructor takes the path and key with the expected sample count.
 * Write builds the header from the key and the samples. Read checks the header, then the length,
 * then the checksum, and stops at the first mismatch.
 */
#include "engine/audio/RenderedScoreCache.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/audio/Synthesizer.h"
#include "engine/system/AtomicFile.h"
#include "engine/system/BoundedFile.h"

namespace Engine {

namespace {

constexpr std::array<char, 8> magic{'S', 'R', 'S', 'C', 'O', 'R', 'E', '1'};

// Copied to and from disk as raw bytes, so field order and sizes are the file format: 8 + 4 + 4 +
// 8 + 8 + 8 = 40 bytes.
struct Header {
    std::array<char, 8> magic{};
    std::uint32_t synthesizer = 0;
    std::uint32_t sampleBytes = 0;
    std::uint64_t key = 0;
    std::uint64_t sampleCount = 0;
    std::uint64_t checksum = 0;
};

constexpr std::uint64_t fnvOffset = 14695981039346656037ull;
constexpr std::uint64_t fnvPrime = 1099511628211ull;

std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash = fnvOffset) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * fnvPrime;
    return hash;
}

std::uint64_t ChecksumOf(const std::vector<float>& samples) {
    return Fnv1a(samples.data(), samples.size() * sizeof(float));
}

}  // namespace

RenderedScoreCache::RenderedScoreCache(std::filesystem::path file, std::uint64_t key, std::size_t sampleCount)
    : file_(std::move(file)), key_(key), sampleCount_(sampleCount) {}

std::uint64_t RenderedScoreCache::KeyOf(std::string_view scoreText) {
    const std::uint32_t synthesizer = Synthesizer::version;
    // The version's hash seeds the text's hash, so the same text gets another key, and through
    // FileFor another file name, once the version changes.
    return Fnv1a(scoreText.data(), scoreText.size(), Fnv1a(&synthesizer, sizeof synthesizer));
}

std::filesystem::path RenderedScoreCache::FileFor(const std::filesystem::path& folder, std::string_view stem,
                                                  std::uint64_t key) {
    // Sixteen hex digits and the terminating zero; a key of 0x2a becomes 000000000000002a.
    std::array<char, 17> hex{};
    std::snprintf(hex.data(), hex.size(), "%016llx", static_cast<unsigned long long>(key));
    return folder / (std::string(stem) + "-" + hex.data() + ".pcm");
}

std::optional<std::vector<float>> RenderedScoreCache::Read(std::string& problem) const {
    problem.clear();
    // Read without blocking: a FIFO or device where the cache goes is refused, not waited on.
    std::string readProblem;
    // The limit is the exact size of a valid file: for 1000 samples, 40 + 4000 = 4040 bytes.
    const std::optional<std::string> bytes =
        BoundedFile::Read(file_, sizeof(Header) + sampleCount_ * sizeof(float), readProblem);
    if (!bytes) {
        if (readProblem != "not found")
            problem = readProblem.starts_with("is larger") ? "not the length it claims" : readProblem;
        return std::nullopt;
    }
    Header header;
    // Must come before the copy below, which takes a full header from the bytes.
    if (bytes->size() < sizeof header) {
        problem = "not a rendered score";
        return std::nullopt;
    }
    std::memcpy(&header, bytes->data(), sizeof header);
    if (header.magic != magic) {
        problem = "not a rendered score";
        return std::nullopt;
    }
    if (header.synthesizer != Synthesizer::version || header.sampleBytes != sizeof(float) ||
        header.key != key_ || header.sampleCount != sampleCount_) {
        problem = "made from another score or synthesizer";
        return std::nullopt;
    }
    // Catches a file cut short, where copying the samples would read past the end of the bytes.
    if (bytes->size() != sizeof header + sampleCount_ * sizeof(float)) {
        problem = "not the length it claims";
        return std::nullopt;
    }
    std::vector<float> samples(sampleCount_);
    std::memcpy(samples.data(), bytes->data() + sizeof header, sampleCount_ * sizeof(float));
    if (ChecksumOf(samples) != header.checksum) {
        problem = "damaged (checksum)";
        return std::nullopt;
    }
    return samples;
}

std::string RenderedScoreCache::Write(const std::vector<float>& samples) const {
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    if (error) return "cannot create " + file_.parent_path().string() + ": " + error.message();
    Header header;
    header.magic = magic;
    header.synthesizer = Synthesizer::version;
    header.sampleBytes = sizeof(float);
    header.key = key_;
    // Read accepts the file only when this count equals the one given to its constructor.
    header.sampleCount = samples.size();
    header.checksum = ChecksumOf(samples);
    const std::string_view headerBytes(reinterpret_cast<const char*>(&header), sizeof header);
    const std::string_view sampleBytes(reinterpret_cast<const char*>(samples.data()),
                                       samples.size() * sizeof(float));
    return AtomicFile::Replace(file_, {headerBytes, sampleBytes}, AtomicFile::Durability::Cached);
}

}  // namespace Engine
