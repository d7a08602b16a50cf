/*
 * Keeps two process-wide tables from name to TypeInfo, one for current names and one for aliases.
 * Find tries current names first, so they hide an equal alias. Only pointers are stored, so a
 * registered TypeInfo must outlive its use here.
 */
#include "engine/reflect/TypeRegistry.h"

#include <map>
#include <stdexcept>
#include <string>

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

namespace {
using TypesByName = std::map<std::string, const TypeInfo*, std::less<>>;

TypesByName& Types() {
    static TypesByName types;
    return types;
}

TypesByName& Aliases() {
    static TypesByName aliases;
    return aliases;
}
}  // namespace

void TypeRegistry::Register(const TypeInfo& type) {
    // emplace leaves an existing entry alone, so the first type keeps the name even when the
    // second one throws.
    auto [it, inserted] = Types().emplace(type.name, &type);
    if (!inserted && it->second != &type) {
        throw std::logic_error("two component types registered as '" + type.name + "'");
    }
}

void TypeRegistry::Alias(std::string_view oldName, const TypeInfo& type) {
    auto [it, inserted] = Aliases().emplace(std::string(oldName), &type);
    if (!inserted && it->second != &type) {
        throw std::logic_error("the old type name '" + std::string(oldName) + "' is given to two types");
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    if (auto it = Types().find(name); it != Types().end()) return it->second;
    auto old = Aliases().find(name);
    return old == Aliases().end() ? nullptr : old->second;
}

// Sorted by name, as the map is; aliases are left out.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, type] : Types()) all.push_back(type);
    return all;
}

}  // namespace Engine
