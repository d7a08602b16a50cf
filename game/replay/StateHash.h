#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

namespace Halvex::Spiralrun {

// FNV-1a over exact bits: two states that drifted apart by one rounding step hash differently even
// where their rounded figures agree.
class StateHash {
public:
    void Add(std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte)
            AddByte(static_cast<unsigned char>((value >> (8 * byte)) & 0xffU));
    }
    void Add(float value) { Add(std::uint64_t{std::bit_cast<std::uint32_t>(value)}); }
    void Add(int value) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }
    void Add(std::string_view bytes) {
        for (const char c : bytes) AddByte(static_cast<unsigned char>(c));
    }
    [[nodiscard]] std::uint64_t Value() const { return hash_; }

private:
    void AddByte(unsigned char byte) { hash_ = (hash_ ^ byte) * 0x100000001b3ULL; }

    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace Halvex::Spiralrun
