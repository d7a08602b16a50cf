#pragma once

#include <string_view>
#include <vector>

#include "engine/reflect/TypeInfo.h"

namespace Engine {

// Component and record types by registered name, for scene files. Types register themselves from
// their source file with ENGINE_REGISTER_TYPE(T).
class TypeRegistry {
public:
    static bool Register(const TypeInfo& type);
    [[nodiscard]] static const TypeInfo* Find(std::string_view name);
    [[nodiscard]] static std::vector<const TypeInfo*> All();
};

}  // namespace Engine

#define ENGINE_REGISTER_CONCAT_INNER(a, b) a##b
#define ENGINE_REGISTER_CONCAT(a, b) ENGINE_REGISTER_CONCAT_INNER(a, b)
#define ENGINE_REGISTER_TYPE(T)                                                                    \
    namespace {                                                                                    \
    [[maybe_unused]] const bool ENGINE_REGISTER_CONCAT(engineTypeRegistered, __LINE__) =           \
        ::Engine::TypeRegistry::Register(::Engine::TypeOf<T>());                                   \
    }
