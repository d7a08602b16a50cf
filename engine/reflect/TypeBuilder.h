/*
 * Turns a type's static Describe into a TypeInfo made of type-erased closures. BuildTypeInfo
 * starts an empty TypeInfo, wraps it in a TypeBuilder and hands that to Describe, whose chained
 * calls fill it in. Later loads, copies, dumps and invocations bring only a void* or a Component&,
 * and each closure casts it back to T before it reaches the member.
 */
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

class Component;

// Fills a TypeInfo from a type's static Describe(TypeBuilder<T>&):
//   type.Name("Halvex.Spiralrun.LevelManager").Order(-100).Field("bendAmp", &LevelManager::bendAmp);
template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    TypeBuilder& Name(std::string name) {
        info_.name = std::move(name);
        return *this;
    }
    TypeBuilder& Order(int executionOrder) {
        info_.executionOrder = executionOrder;
        return *this;
    }
    // Inherits the base's described fields and methods (and its order unless Order is called after).
    template <typename B>
    requires std::derived_from<T, B> TypeBuilder& Base() {
        // Only a pointer is kept; the base's fields are not copied into this type's list. It stays
        // valid because TypeOf holds the description in a function-local static.
        info_.base = &TypeOf<B>();
        // Overwrites an order set earlier: Order(-100) followed by Base with a base at 0 ends at
        // 0, while Base followed by Order(-100) ends at -100.
        info_.executionOrder = info_.base->executionOrder;
        return *this;
    }

    template <typename V>
    TypeBuilder& Field(std::string name, V T::*member) {
        using Codec = FieldCodec<V>;
        FieldInfo field;
        field.name = std::move(name);
        field.kind = Codec::kind;
        // The closures capture the member pointer by value and never the builder, which is gone
        // once BuildTypeInfo returns. The codec works on the member in place.
        field.load = [member](void* owner, const Json& value, LoadContext& context) {
            Codec::Load(value, Cast(owner)->*member, context);
        };
        field.copy = [member](void* destination, const void* source, CopyContext& context) {
            Codec::Copy(Cast(source)->*member, Cast(destination)->*member, context);
        };
        field.dump = [member](const void* owner) { return Codec::Dump(Cast(owner)->*member); };
        info_.fields.push_back(std::move(field));
        return *this;
    }

    // A field read and written through accessors (Transform's Euler angles, say). The getter may
    // return by value or by const reference; the setter may take either.
    template <typename G, typename S>
    TypeBuilder& Property(std::string name, G (T::*getter)() const, void (T::*setter)(S)) {
        using V = std::remove_cvref_t<G>;
        // References and const are stripped first, so a getter returning const std::string& pairs
        // with a setter taking std::string.
        static_assert(std::is_same_v<V, std::remove_cvref_t<S>>, "getter and setter disagree on the type");
        using Codec = FieldCodec<V>;
        FieldInfo field;
        field.name = std::move(name);
        field.kind = Codec::kind;
        // The codec fills a value-initialised temporary, not the getter's current value, and the
        // setter runs once afterwards. If the codec throws, the setter is never reached and the
        // owner keeps its old value.
        field.load = [setter](void* owner, const Json& value, LoadContext& context) {
            V v{};
            Codec::Load(value, v, context);
            (Cast(owner)->*setter)(v);
        };
        field.copy = [getter, setter](void* destination, const void* source, CopyContext& context) {
            V v{};
            Codec::Copy((Cast(source)->*getter)(), v, context);
            (Cast(destination)->*setter)(v);
        };
        field.dump = [getter](const void* owner) { return Codec::Dump((Cast(owner)->*getter)()); };
        info_.fields.push_back(std::move(field));
        return *this;
    }

    TypeBuilder& Method(std::string name, void (T::*method)()) {
        return AddMethod(std::move(name), ArgumentKind::None,
                         [method](T& self, const Argument&) { (self.*method)(); });
    }
    TypeBuilder& Method(std::string name, void (T::*method)(bool)) {
        // std::get does not convert: an argument holding another alternative, such as int 1 for a
        // float method, throws std::bad_variant_access. Callers must match the recorded
        // ArgumentKind.
        return AddMethod(std::move(name), ArgumentKind::Bool,
                         [method](T& self, const Argument& a) { (self.*method)(std::get<bool>(a)); });
    }
    TypeBuilder& Method(std::string name, void (T::*method)(int)) {
        return AddMethod(std::move(name), ArgumentKind::Int,
                         [method](T& self, const Argument& a) { (self.*method)(std::get<int>(a)); });
    }
    TypeBuilder& Method(std::string name, void (T::*method)(float)) {
        return AddMethod(std::move(name), ArgumentKind::Float,
                         [method](T& self, const Argument& a) { (self.*method)(std::get<float>(a)); });
    }
    TypeBuilder& Method(std::string name, void (T::*method)(const std::string&)) {
        return AddMethod(std::move(name), ArgumentKind::String,
                         [method](T& self, const Argument& a) { (self.*method)(std::get<std::string>(a)); });
    }

private:
    // For a component the void* must have been made from a Component*, not a T*. Going through
    // Component* lets the compiler adjust the address when that base does not sit at the start of
    // T; a direct cast would skip this.
    static T* Cast(void* owner) {
        if constexpr (std::derived_from<T, Component>) {
            return static_cast<T*>(static_cast<Component*>(owner));
        } else {
            return static_cast<T*>(owner);
        }
    }
    static const T* Cast(const void* owner) { return Cast(const_cast<void*>(owner)); }

    template <typename F>
    TypeBuilder& AddMethod(std::string name, ArgumentKind kind, F call) {
        // The closure receives a Component&, which can only be cast down to T if T derives from
        // it.
        static_assert(std::derived_from<T, Component>, "only components have invokable methods");
        MethodInfo method;
        method.name = std::move(name);
        method.argument = kind;
        method.invoke = [call](Component& target, const Argument& argument) {
            call(static_cast<T&>(target), argument);
        };
        info_.methods.push_back(std::move(method));
        return *this;
    }

    TypeInfo& info_;
};

// In the component's source file, in its namespace: the accessors ENGINE_COMPONENT declares.
#define ENGINE_DEFINE_COMPONENT(T)              \
    const ::Engine::TypeInfo& T::StaticType() { \
        return ::Engine::TypeOf<T>();           \
    }                                           \
    const ::Engine::TypeInfo& T::Type() const { \
        return StaticType();                    \
    }

// Each call builds a separate object. Register the one from TypeOf, since TypeRegistry tells types
// apart by address.
template <typename T>
TypeInfo BuildTypeInfo() {
    TypeInfo info;
    info.cppType = &typeid(T);
    // Otherwise `create` stays empty and must be tested before a call: Collider, being abstract,
    // gets none, while BoxCollider does.
    if constexpr (std::derived_from<T, Component> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>) {
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    TypeBuilder<T> builder(info);
    T::Describe(builder);
    return info;
}

}  // namespace Engine
