#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tol {

// Integers kept in the preference store in a disguised form: filed under the key prefixed with the
// decimal text of its hash, as the text "<hash>$<value>". Reads are tolerant: a missing entry or one
// whose value field is not a number of the right width reads as 0. Every write is flushed at once.
class TolPlayerPrefs {
public:
    TolPlayerPrefs() = delete;

    static void SetInt(std::string_view key, std::int32_t val);
    // A figure that only rises (a record): saved as the higher of `val` and the file's, so a second
    // game on the same store never lowers it.
    static void RaiseInt(std::string_view key, std::int32_t val);
    [[nodiscard]] static std::int32_t GetInt(std::string_view key);
    static void SetLong(std::string_view key, std::int64_t val);
    [[nodiscard]] static std::int64_t GetLong(std::string_view key);
    // Plain entries under the unchanged key, apart from the disguised ones.
    static void SetString(std::string_view key, std::string_view val);
    [[nodiscard]] static std::string GetString(std::string_view key);
    // Deletes every entry of the store, plain settings included.
    static void Reset();

    // The entry key: decimal(hash(key)) + key, the hash taken over the key's UTF-16 code units.
    [[nodiscard]] static std::string GetKey(std::string_view key);
    [[nodiscard]] static std::string GetValue(std::int32_t val);
    [[nodiscard]] static std::string GetLongValue(std::int64_t val);
    [[nodiscard]] static std::int32_t GetActualValue(std::string_view key);
    [[nodiscard]] static std::int64_t GetActualLongValue(std::string_view key);
};

}  // namespace Tol
