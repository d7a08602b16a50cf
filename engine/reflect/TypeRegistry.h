#pragma once

#include <string_view>
#include <vector>

#include "engine/reflect/TypeInfo.h"

namespace Engine {

// Component and record types by registered name, for scene files. Each library registers its own
// types in its Register...Types function, which the program's main calls before anything loads.
class TypeRegistry {
public:
    // Registering a type again changes nothing; another type under a name already taken throws.
    static void Register(const TypeInfo& type);
    template <typename... T>
    static void Register() {
        (Register(TypeOf<T>()), ...);
    }
    // A name scene files once used for `type` reads as `type`, so renaming a type loses no file.
    static void Alias(std::string_view oldName, const TypeInfo& type);
    template <typename T>
    static void Alias(std::string_view oldName) {
        Alias(oldName, TypeOf<T>());
    }
    // By registered name, or by an old name through the aliases.
    [[nodiscard]] static const TypeInfo* Find(std::string_view name);
    [[nodiscard]] static std::vector<const TypeInfo*> All();
};

}  // namespace Engine
