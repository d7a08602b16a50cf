#pragma once

#include <array>

#include "engine/reflect/EnumNames.h"

namespace Engine {

// What an input field accepts and how it shows it: Password and Pin are masked with '*'.
enum class InputContentType { Standard, Alphanumeric, IntegerNumber, Pin, Password };

template <>
struct EnumNames<InputContentType> {
    static constexpr std::array entries{
        EnumEntry<InputContentType>{InputContentType::Standard, "Standard"},
        EnumEntry<InputContentType>{InputContentType::Alphanumeric, "Alphanumeric"},
        EnumEntry<InputContentType>{InputContentType::IntegerNumber, "IntegerNumber"},
        EnumEntry<InputContentType>{InputContentType::Pin, "Pin"},
        EnumEntry<InputContentType>{InputContentType::Password, "Password"},
    };
};

}  // namespace Engine
