/*
 * Reads a SqlValue as the type the caller wants, whichever alternative it holds, so the store
 * needn't know how a database types its results. A null, or an alternative with no such reading,
 * gives 0 or an empty string instead of an error.
 */
#include "server/SqlDatabase.h"

#include <charconv>

namespace Server {

namespace {

template <typename Number>
Number Parsed(const std::string& text) {
    // from_chars reports failure without throwing, and the result is not looked at: text that
    // starts with no number, or one out of range, leaves this 0, and "12 m" gives 12.
    Number number{};
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

}  // namespace

std::int64_t IntegerOf(const SqlValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    // Drops the fraction, so 2.9 reads as 2.
    if (const auto* real = std::get_if<double>(&value)) return static_cast<std::int64_t>(*real);
    if (const auto* text = std::get_if<std::string>(&value)) return Parsed<std::int64_t>(*text);
    return 0;
}

double RealOf(const SqlValue& value) {
    if (const auto* real = std::get_if<double>(&value)) return *real;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
    if (const auto* text = std::get_if<std::string>(&value)) return Parsed<double>(*text);
    return 0;
}

std::string TextOf(const SqlValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    // Numbers are not turned into text; they fall through to the empty string.
    if (const auto* bytes = std::get_if<SqlBytes>(&value)) return bytes->bytes;
    return {};
}

}  // namespace Server
