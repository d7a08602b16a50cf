#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Halvex::Spiralrun {

// The name of one run: 128 random bits, drawn when the run starts. The run's replay, its leaderboard
// row and any later submission of it carry the same id, so two games on one data folder (or one run
// kept twice) never take each other's place.
class RunId {
public:
    static constexpr std::size_t byteCount = 16;
    using Bytes = std::array<std::uint8_t, byteCount>;

    // All zero: no run (a replay file from before runs had ids).
    RunId() = default;
    explicit RunId(const Bytes& bytes) : bytes_(bytes) {}

    // A fresh id from the system's random source.
    [[nodiscard]] static RunId Random();
    // 32 lowercase hex digits, or none.
    [[nodiscard]] static std::optional<RunId> Parse(std::string_view text);

    [[nodiscard]] const Bytes& bytes() const { return bytes_; }
    [[nodiscard]] bool IsNone() const;
    // 32 lowercase hex digits.
    [[nodiscard]] std::string Text() const;

    friend bool operator==(const RunId&, const RunId&) = default;

private:
    Bytes bytes_{};
};

}  // namespace Halvex::Spiralrun
