#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/reflect/Argument.h"

namespace Engine {

class Component;
class LoadContext;
class CopyContext;
template <typename T>
class TypeBuilder;

using Json = nlohmann::json;

// One scene-configured field: how it loads from a file, copies in Instantiate and dumps for inspection.
// The owner pointer is the Component* of a component type or the address of a plain record.
struct FieldInfo {
    std::string name;
    std::string kind;
    std::function<void(void* owner, const Json& value, LoadContext& context)> load;
    std::function<void(void* destination, const void* source, CopyContext& context)> copy;
    std::function<Json(const void* owner)> dump;
};

// A method that action lists and named delayed calls may invoke.
struct MethodInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    std::function<void(Component& target, const Argument& argument)> invoke;
};

// The description of a component type or plain record: registered name, execution order, fields, methods.
class TypeInfo {
public:
    std::string name;
    // The C++ type described; scene names follow it (namespaces and class, joined by dots).
    const std::type_info* cppType = nullptr;
    int executionOrder = 0;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types and records
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    [[nodiscard]] const FieldInfo* FindField(std::string_view fieldName) const;
    [[nodiscard]] const MethodInfo* FindMethod(std::string_view methodName) const;
    // Fields of the base types first, then this type's own.
    [[nodiscard]] std::vector<const FieldInfo*> AllFields() const;
    [[nodiscard]] bool IsA(const TypeInfo& other) const;
};

template <typename T>
TypeInfo BuildTypeInfo();

// The description of T, built once from T::Describe.
template <typename T>
const TypeInfo& TypeOf() {
    static const TypeInfo info = BuildTypeInfo<T>();
    return info;
}

}  // namespace Engine

// Inside a component's class body, first: the type accessors the engine needs. They are defined by
// ENGINE_DEFINE_COMPONENT (TypeBuilder.h) beside the type's Describe, so a header that declares a
// component does not bring the type builder and the JSON library into everyone who includes it.
#define ENGINE_COMPONENT(T)                                        \
public:                                                            \
    static const ::Engine::TypeInfo& StaticType();                 \
    [[nodiscard]] const ::Engine::TypeInfo& Type() const override; \
                                                                   \
private:
