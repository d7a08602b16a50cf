/*
 * Converts keys to stable text names and back, and to short labels for display. Names come from a
 * table indexed by the key's value, so Name is a direct lookup and Parse a search through the same
 * table. Label looks in a second, partial table first and falls back to Name.
 */
#include "engine/input/KeyNames.h"

#include <array>
#include <utility>

namespace Engine {

namespace {

constexpr std::size_t keyCount = static_cast<std::size_t>(Key::Count);

// In the enumeration's order, so a key's name is found by its value.
// clang-format off
constexpr std::array<std::string_view, keyCount> names{
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "Comma", "Period", "Slash", "KeypadEnter"};
// clang-format on
static_assert(names.back() == "KeypadEnter", "the name table follows the Key enumeration");

// Keys left out, such as letters, digits and function keys, get their label from Name. The array's
// size is written out, so it has to change along with the entries.
constexpr std::array<std::pair<Key, std::string_view>, 27> labels{{
    {Key::Space, "Space"},
    {Key::Return, "Enter"},
    {Key::Escape, "Esc"},
    {Key::Backspace, "⌫"},
    {Key::Tab, "Tab"},
    {Key::Delete, "Del"},
    {Key::Insert, "Ins"},
    {Key::Home, "Home"},
    {Key::End, "End"},
    {Key::PageUp, "PgUp"},
    {Key::PageDown, "PgDn"},
    {Key::LeftArrow, "←"},
    {Key::RightArrow, "→"},
    {Key::UpArrow, "↑"},
    {Key::DownArrow, "↓"},
    {Key::LeftShift, "L-Shift"},
    {Key::RightShift, "R-Shift"},
    {Key::LeftControl, "L-Ctrl"},
    {Key::RightControl, "R-Ctrl"},
    {Key::LeftAlt, "L-Alt"},
    {Key::RightAlt, "R-Alt"},
    {Key::Minus, "-"},
    {Key::Equals, "="},
    {Key::Comma, ","},
    {Key::Period, "."},
    {Key::Slash, "/"},
    {Key::KeypadEnter, "Num Enter"},
}};

}  // namespace

// Key::Count would index past the table's end. The "None" entry only keeps the other names in step
// with their values and is never returned.
std::string_view KeyNames::Name(Key key) {
    if (key == Key::None || key == Key::Count) return {};
    return names[static_cast<std::size_t>(key)];
}

// The match is exact and case-sensitive, and starts at 1 so that "None" gives no key. Labels are
// not accepted unless they equal the name: "Return" parses, "Enter" does not.
std::optional<Key> KeyNames::Parse(std::string_view name) {
    for (std::size_t i = 1; i < keyCount; ++i) {
        if (names[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

// Key::None and Key::Count have no label entry and give an empty string through Name.
std::string KeyNames::Label(Key key) {
    for (const auto& [labelled, label] : labels) {
        if (labelled == key) return std::string(label);
    }
    const std::string_view name = Name(key);
    // Digits are stored as "Alpha7" and shown as "7".
    if (name.starts_with("Alpha")) return std::string(name.substr(5));
    return std::string(name);
}

}  // namespace Engine
