/*
 * Keeps one program-wide map from registered name to TypeInfo.
 */
#include "engine/reflect/TypeRegistry.h"

#include <map>
#include <stdexcept>
#include <string>

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

namespace {
// Built on first use, so registration does not depend on static initialisation order. The
// std::less<> comparator lets Find search by string_view without building a string.
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}
}  // namespace

void TypeRegistry::Register(const TypeInfo& type) {
    // Stores the address, so the TypeInfo must outlive the map.
    auto [it, inserted] = Types().emplace(type.name, &type);
    if (!inserted && it->second != &type) {
        throw std::logic_error("two component types registered as '" + type.name + "'");
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

// Follows the map, so the result is sorted by name.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, type] : Types()) all.push_back(type);
    return all;
}

}  // namespace Engine
