#pragma once

#include <type_traits>

namespace Engine {

// Name table of an enum for scene files: specialise with
//   static constexpr std::array entries{EnumEntry<E>{E::A, "A"}, ...};
// Kept apart from the field codecs, so a header that names its enum's values brings no JSON library.
template <typename E>
struct EnumEntry {
    E value;
    const char* name;
};
template <typename E>
struct EnumNames;

template <typename T>
concept DescribedEnum = std::is_enum_v<T> && requires {
    EnumNames<T>::entries;
};

}  // namespace Engine
