/*
 * Answers lookups on a described type by walking from it along the base links until a null base.
 */
#include "engine/reflect/TypeInfo.h"

namespace Engine {

// The nearest type is searched first, so a derived entry hides a base entry of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        for (const auto& field : t->fields) {
            if (field.name == fieldName) return &field;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        for (const auto& method : t->methods) {
            if (method.name == methodName) return &method;
        }
    }
    return nullptr;
}

// Does not merge names: one described in both base and derived type appears twice.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> all = base ? base->AllFields() : std::vector<const FieldInfo*>{};
    for (const auto& field : fields) all.push_back(&field);
    return all;
}

// Compares addresses, which suffices because TypeOf yields one TypeInfo per type.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        if (t == &other) return true;
    }
    return false;
}

}  // namespace Engine
