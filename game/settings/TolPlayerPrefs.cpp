/*
 * Turns integers into disguised store entries and back. A write hashes the key into a prefix,
 * builds a two-field text around '$' and saves the store; a read rebuilds the same entry key, cuts
 * out the second field and parses it strictly. The hash runs over UTF-16 units, so the UTF-8 key
 * is converted first. Hash, conversion and text format together decide where existing entries are
 * found and how they read, so changing one of them cuts players off from their stored values.
 * String entries bypass all this and use the bare key.
 */
#include "game/settings/TolPlayerPrefs.h"

#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/system/InputGates.h"
#include "engine/system/Prefs.h"

namespace Tol {

namespace {

constexpr char separator = '$';
constexpr char16_t replacementCharacter = 0xFFFD;

struct CodePoint {
    char32_t value;
    std::size_t length;
};

// The lead byte's high bits give the length; 0 marks a byte that cannot start a sequence, such as
// a continuation byte (10xxxxxx).
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 0;
}

// The UTF-8 sequence at the start of `text`; empty when it is malformed, overlong or a surrogate.
std::optional<CodePoint> DecodeUtf8(std::string_view text) {
    // Needs non-empty text, which the loop in Utf16Units ensures.
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = SequenceLength(lead);
    if (length == 0 || length > text.size()) return std::nullopt;
    // Both tables are indexed by sequence length: the payload bits of the lead byte, and the
    // smallest value that needs that length. For C3 A9 the lead gives 3, and (3 << 6) | 0x29 is
    // 0xE9.
    constexpr unsigned char leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t value = lead & leadBits[length];
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next >> 6) != 0x2) return std::nullopt;
        value = (value << 6) | (next & 0x3Fu);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence
    // must reach.
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return CodePoint{value, length};
}

// The UTF-16 code units of UTF-8 `text`; each byte of a malformed sequence becomes one replacement unit.
std::vector<char16_t> Utf16Units(std::string_view text) {
    std::vector<char16_t> units;
    // Enough for the worst case: one byte yields at most one unit, and a four-byte sequence only
    // two.
    units.reserve(text.size());
    while (!text.empty()) {
        const std::optional<CodePoint> point = DecodeUtf8(text);
        if (!point) {
            units.push_back(replacementCharacter);
            // Only one byte is skipped, so decoding resumes at the very next one; a text ending in
            // the cut-off pair E2 82 gives two replacement units.
            text.remove_prefix(1);
            continue;
        }
        if (point->value >= 0x10000) {
            // Splits the value into a surrogate pair: U+1F600 leaves offset 0xF600, giving D83D
            // and DE00.
            const char32_t offset = point->value - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(point->value));
        }
        text.remove_prefix(point->length);
    }
    return units;
}

// Two djb2 accumulators fed alternately by the code units, stopping at a zero unit.
std::int32_t Hash(std::string_view text) {
    std::uint32_t even = 5381;
    std::uint32_t odd = 5381;
    bool toEven = true;
    for (const char16_t unit : Utf16Units(text)) {
        if (unit == 0) break;
        std::uint32_t& accumulator = toEven ? even : odd;
        // Unsigned arithmetic makes the overflow wrap, which the hash relies on. For a first unit
        // 'a' (97), 5381 * 33 is 177573, and the xor gives 177604.
        accumulator = (accumulator * 33u) ^ unit;
        toEven = !toEven;
    }
    // The signed result can be negative, in which case the entry key starts with '-'.
    return static_cast<std::int32_t>(even + odd * 1566083941u);
}

bool IsWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A signed decimal of type T: surrounding white space and one leading sign allowed, nothing else.
template <typename T>
std::optional<T> ParseDecimal(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches blank text as well as a lone sign.
    if (text.empty()) return std::nullopt;
    using Magnitude = std::make_unsigned_t<T>;
    // The negative range reaches one further: for 32 bits the limit is 2147483647, or 2147483648
    // after a minus.
    const Magnitude limit = static_cast<Magnitude>(std::numeric_limits<T>::max()) + (negative ? 1u : 0u);
    Magnitude magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<Magnitude>(c - '0');
        // Tests before multiplying, so the magnitude never wraps. At 214748364 with next digit 8,
        // the positive bound is 214748363 and the text is rejected; after a minus it is 214748364
        // and the digit fits.
        if (magnitude > (limit - digit) / 10u) return std::nullopt;
        magnitude = static_cast<Magnitude>(magnitude * 10u + digit);
    }
    if (!negative) return static_cast<T>(magnitude);
    // Negating in the unsigned type keeps the most negative value representable.
    return static_cast<T>(static_cast<Magnitude>(0u - magnitude));
}

// The value field of an entry's text: between the first and second separators.
template <typename T>
std::optional<T> ValueField(std::string_view text) {
    const std::size_t start = text.find(separator);
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t end = text.find(separator, start + 1);
    // Without a second separator the field runs to the end: "7$42" and "7$42$x" both give 42.
    const std::size_t length = end == std::string_view::npos ? std::string_view::npos : end - start - 1;
    return ParseDecimal<T>(text.substr(start + 1, length));
}

// Lets Prefs::RaiseString compare entries by their number rather than as text; the field must
// still fit 32 bits.
std::optional<std::int64_t> IntFigure(std::string_view text) {
    return ValueField<std::int32_t>(text);
}

// Enough of a damaged entry's text to recognise it in a log line.
constexpr std::size_t loggedLength = 160;

// The value field of an entry: the text between the first and second separators.
template <typename T>
T ReadEntry(std::string_view key, const char* width) {
    const std::string entryKey = TolPlayerPrefs::GetKey(key);
    const std::string text = Engine::Prefs::GetString(entryKey, "");
    // A missing entry is normal and reads as 0 without a warning.
    if (text.empty()) return 0;
    const std::optional<T> value = ValueField<T>(text);
    if (!value) {
        // Read on every query: the damage is news once per stored text, not once per frame or menu.
        static std::set<std::string, std::less<>> reported;
        // The insert fails when this key and text were already reported. Only the first 160
        // characters count, so texts differing later share one warning. The damaged entry itself
        // stays in the store until the next write.
        if (!reported.insert(entryKey + '\n' + text.substr(0, loggedLength)).second) return 0;
        Engine::Log::Warning("settings: stored entry \"" + entryKey + "\" for \"" + std::string(key) +
                             "\" holds \"" + Engine::InputGates::PrintableForLog(text, loggedLength) +
                             "\", which has no " + width + "-bit value after its '$'; reading 0");
        return 0;
    }
    return *value;
}

void WriteEntry(std::string_view key, const std::string& text) {
    Engine::Prefs::SetString(TolPlayerPrefs::GetKey(key), text);
    Engine::Prefs::Save();
}

}  // namespace

void TolPlayerPrefs::SetInt(std::string_view key, std::int32_t val) {
    WriteEntry(key, GetValue(val));
}

void TolPlayerPrefs::RaiseInt(std::string_view key, std::int32_t val) {
    // Builds the same key and text as SetInt, so GetInt reads either one.
    Engine::Prefs::RaiseString(GetKey(key), GetValue(val), &IntFigure);
    Engine::Prefs::Save();
}

std::int32_t TolPlayerPrefs::GetInt(std::string_view key) {
    return GetActualValue(key);
}

void TolPlayerPrefs::SetLong(std::string_view key, std::int64_t val) {
    WriteEntry(key, GetLongValue(val));
}

std::int64_t TolPlayerPrefs::GetLong(std::string_view key) {
    return GetActualLongValue(key);
}

void TolPlayerPrefs::SetString(std::string_view key, std::string_view val) {
    Engine::Prefs::SetString(key, val);
    Engine::Prefs::Save();
}

std::string TolPlayerPrefs::GetString(std::string_view key) {
    // A missing entry and a stored empty string look the same to the caller.
    return Engine::Prefs::GetString(key, "");
}

void TolPlayerPrefs::Reset() {
    Engine::Prefs::DeleteAll();
    Engine::Prefs::Save();
}

std::string TolPlayerPrefs::GetKey(std::string_view key) {
    return std::to_string(Hash(key)) + std::string(key);
}

std::string TolPlayerPrefs::GetValue(std::int32_t val) {
    const std::string number = std::to_string(val);
    // The number stands in both fields, 42 becoming "42$42"; reading uses only the second.
    return number + separator + number;
}

std::string TolPlayerPrefs::GetLongValue(std::int64_t val) {
    const auto bits = static_cast<std::uint64_t>(val);
    // The first field is the xor of the upper and lower 32 bits, so 4294967297 (both halves 1) is
    // written as "0$4294967297". Reading skips this field and takes the full value after the '$'.
    const auto folded = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
    return std::to_string(folded) + separator + std::to_string(val);
}

std::int32_t TolPlayerPrefs::GetActualValue(std::string_view key) {
    return ReadEntry<std::int32_t>(key, "32");
}

std::int64_t TolPlayerPrefs::GetActualLongValue(std::string_view key) {
    // The width in the template argument sets the accepted range; the string only words the
    // warning, so the two must be changed together.
    return ReadEntry<std::int64_t>(key, "64");
}

}  // namespace Tol
