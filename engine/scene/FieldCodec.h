/*
 * Turns single C++ field values into JSON and back, and copies them between objects, with the
 * codec chosen at compile time from the field's type. Each codec has the same static Load, Copy
 * and Dump plus a kind string, so a list can call the codec of its element type and a record can
 * go through its TypeInfo. Checks made here report through LoadContext::Fail, which throws, so the
 * code after a check can rely on it. Object references are filled in only after the whole file is
 * built, so a loaded field must keep its address until then. A type that matches no specialisation
 * does not compile.
 */
#pragma once

#include <array>
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/ActionList.h"
#include "engine/scene/Asset.h"
#include "engine/scene/LoadContext.h"

namespace Engine {

class TypeInfo;
class CopyContext;
class GameObject;
template <typename T>
class TypeBuilder;
template <typename T>
const TypeInfo& TypeOf();

using Json = nlohmann::json;

// Name table of an enum for scene files: specialise with
//   static constexpr std::array entries{EnumEntry<E>{E::A, "A"}, ...};
template <typename E>
struct EnumEntry {
    E value;
    // Compared exactly, case included, with the string in the file, so it must not be null.
    const char* name;
};
// Has no general definition: an enum without its own specialisation has no entries, so
// DescribedEnum is false for it and the enum codec does not match. The specialisation must be
// visible before the enum is first used as a field.
template <typename E>
struct EnumNames;

template <typename T>
concept DescribedEnum = std::is_enum_v<T> && requires { EnumNames<T>::entries; };

// A class counts as a record when T::Describe(b) is a valid call with a TypeBuilder<T>&; this is
// what selects the record codec.
template <typename T>
concept Record = std::is_class_v<T> && requires(TypeBuilder<T>& b) { T::Describe(b); };

template <typename T>
struct IsAssetPointer : std::false_type {};
// std::derived_from needs the complete class, so a forward declaration of the asset type is not
// enough where such a field gets its codec.
template <typename A>
    requires std::derived_from<A, Asset>
struct IsAssetPointer<std::shared_ptr<A>> : std::true_type {
    using AssetType = A;
};

// How one C++ field type reads from JSON, copies (with reference remapping) and dumps.
template <typename V>
struct FieldCodec;

namespace codec_detail {
// Expects room for count floats in a row at out.
void LoadFloats(const Json& value, float* out, int count, LoadContext& context);
Json DumpFloats(const float* values, int count);
void LoadColor(const Json& value, Color& out, LoadContext& context);
void LoadRecord(const TypeInfo& type, void* record, const Json& value, LoadContext& context);
// Takes the destination before the source, the reverse of the Copy functions in the codecs. Both
// pointers must refer to objects of the type that the TypeInfo describes.
void CopyRecord(const TypeInfo& type, void* destination, const void* source, CopyContext& context);
Json DumpRecord(const TypeInfo& type, const void* record);
// Resolves `value` (a path string or null) into `out` once the file is built.
void LoadReference(const Json& value, std::shared_ptr<ObjectLiveness>& out, const TypeInfo* componentType,
                   bool wantGameObject, LoadContext& context);
std::shared_ptr<ObjectLiveness> MapReference(const std::shared_ptr<ObjectLiveness>& ref, CopyContext& context);
Json DumpReference(const std::shared_ptr<ObjectLiveness>& ref);
void LoadActions(const Json& value, ActionList& out, LoadContext& context);
void CopyActions(const ActionList& source, ActionList& destination, CopyContext& context);
Json DumpActions(const ActionList& actions);
}  // namespace codec_detail

// Plain assignment, with the context unused. For an asset field only the shared pointer is
// assigned, so the copy shares the same asset object.
template <typename V>
struct PlainCopy {
    static void Copy(const V& source, V& destination, CopyContext&) { destination = source; }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
    static constexpr const char* kind = "bool";
    static void Load(const Json& v, bool& out, LoadContext& c) {
        // Fail does not return, so get runs only on a real bool; 1 and "true" are refused.
        if (!v.is_boolean()) c.Fail("expected a bool");
        out = v.get<bool>();
    }
    static Json Dump(const bool& v) { return v; }
};

template <>
struct FieldCodec<int> : PlainCopy<int> {
    static constexpr const char* kind = "int";
    static void Load(const Json& v, int& out, LoadContext& c) {
        // A number written with a fraction, such as 3.0, is not an integer for nlohmann::json and
        // fails here, while 3 passes.
        if (!v.is_number_integer()) c.Fail("expected an int");
        out = v.get<int>();
    }
    static Json Dump(const int& v) { return v; }
};

template <>
struct FieldCodec<float> : PlainCopy<float> {
    static constexpr const char* kind = "float";
    static void Load(const Json& v, float& out, LoadContext& c) {
        // Integers pass as well, so both 2 and 2.5 load.
        if (!v.is_number()) c.Fail("expected a number");
        out = v.get<float>();
    }
    static Json Dump(const float& v) { return v; }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static constexpr const char* kind = "string";
    static void Load(const Json& v, std::string& out, LoadContext& c) {
        if (!v.is_string()) c.Fail("expected a string");
        out = v.get<std::string>();
    }
    static Json Dump(const std::string& v) { return v; }
};

template <int N>
struct VectorCodec : PlainCopy<glm::vec<N, float>> {
    static constexpr const char* kind = N == 2 ? "vector2" : N == 3 ? "vector3" : "vector4";
    static void Load(const Json& v, glm::vec<N, float>& out, LoadContext& c) {
        // Relies on glm keeping a vector's components next to each other in memory, so &out[0]
        // serves as an array of N floats.
        codec_detail::LoadFloats(v, &out[0], N, c);
    }
    static Json Dump(const glm::vec<N, float>& v) { return codec_detail::DumpFloats(&v[0], N); }
};
template <>
struct FieldCodec<Vector2> : VectorCodec<2> {};
template <>
struct FieldCodec<Vector3> : VectorCodec<3> {};
template <>
struct FieldCodec<Vector4> : VectorCodec<4> {};

template <>
struct FieldCodec<Color> : PlainCopy<Color> {
    static constexpr const char* kind = "color";
    static void Load(const Json& v, Color& out, LoadContext& c) { codec_detail::LoadColor(v, out, c); }
    static Json Dump(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <DescribedEnum E>
struct FieldCodec<E> : PlainCopy<E> {
    static constexpr const char* kind = "enum";
    static void Load(const Json& v, E& out, LoadContext& c) {
        // Accepts a listed name or a listed number, and the first matching entry wins. With the
        // single entry {E::A, "A"} and E::A equal to 0, both "A" and 0 load as E::A, while "a" and
        // 1 run through the table and fail.
        for (const auto& entry : EnumNames<E>::entries) {
            if ((v.is_string() && v.get<std::string>() == entry.name) ||
                (v.is_number_integer() && v.get<int>() == static_cast<int>(entry.value))) {
                out = entry.value;
                return;
            }
        }
        c.Fail("unknown enum value " + v.dump());
    }
    static Json Dump(const E& v) {
        for (const auto& entry : EnumNames<E>::entries) {
            if (entry.value == v) return entry.name;
        }
        // A value outside the table has no name to write, so it is dumped as its number.
        return static_cast<int>(v);
    }
};

template <typename A>
    requires IsAssetPointer<A>::value
struct FieldCodec<A> : PlainCopy<A> {
    using AssetType = typename IsAssetPointer<A>::AssetType;
    static constexpr const char* kind = "asset";
    static void Load(const Json& v, A& out, LoadContext& c) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        if (!v.is_string()) c.Fail("expected an asset path");
        auto asset = c.LoadAsset(v.get<std::string>());
        // LoadAsset returns the base type, so the cast finds out whether the asset is of the
        // wanted kind. It gives null both for a null asset and for one of another kind, and both
        // end in the failure below.
        out = std::dynamic_pointer_cast<AssetType>(asset);
        if (!out) c.Fail("asset '" + v.get<std::string>() + "' is of the wrong kind");
    }
    static Json Dump(const A& v) { return v ? Json(v->path) : Json(nullptr); }
};

template <typename T>
struct FieldCodec<Ref<T>> {
    static constexpr const char* kind = "reference";
    // The handle is changed through a reference into out itself, so out has to stay where it is
    // until the deferred fixups have run.
    static void Load(const Json& v, Ref<T>& out, LoadContext& c) {
        // A Ref is a liveness handle; the loader fills it in place once the file is built.
        auto& raw = const_cast<std::shared_ptr<ObjectLiveness>&>(out.Raw());
        // These two have no component type to look up, so a null type is passed and the flag tells
        // GameObject from Object. Any other T passes its own TypeInfo.
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
            codec_detail::LoadReference(v, raw, nullptr, std::is_same_v<T, GameObject>, c);
        } else {
            codec_detail::LoadReference(v, raw, &TypeOf<T>(), false, c);
        }
    }
    // Not a plain assignment: the handle goes through MapReference with the context, so a
    // reference into the copied hierarchy can lead to the copy instead of the original.
    static void Copy(const Ref<T>& source, Ref<T>& destination, CopyContext& c) {
        destination = Ref<T>::FromRaw(codec_detail::MapReference(source.Raw(), c));
    }
    static Json Dump(const Ref<T>& v) { return codec_detail::DumpReference(v.Raw()); }
};

template <>
struct FieldCodec<ActionList> {
    static constexpr const char* kind = "actions";
    static void Load(const Json& v, ActionList& out, LoadContext& c) { codec_detail::LoadActions(v, out, c); }
    static void Copy(const ActionList& s, ActionList& d, CopyContext& c) { codec_detail::CopyActions(s, d, c); }
    static Json Dump(const ActionList& v) { return codec_detail::DumpActions(v); }
};

template <typename V>
struct FieldCodec<std::vector<V>> {
    static constexpr const char* kind = "array";
    static void Load(const Json& v, std::vector<V>& out, LoadContext& c) {
        if (!v.is_array()) c.Fail("expected an array");
        // Sized once before the elements load: deferred reference fixups keep element addresses.
        out.clear();
        out.resize(v.size());
        // Gives each element its own place in error messages: "items" becomes "items[0]", then
        // "items[1]", and a list inside a list gives "items[1][0]". The plain name is put back
        // after the last element.
        const std::string field = c.field;
        for (std::size_t i = 0; i < v.size(); ++i) {
            c.field = field + "[" + std::to_string(i) + "]";
            FieldCodec<V>::Load(v[i], out[i], c);
        }
        c.field = field;
    }
    static void Copy(const std::vector<V>& s, std::vector<V>& d, CopyContext& c) {
        // Elements are made anew and then copied by their own codec, so references held in a list
        // are remapped too.
        d.clear();
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<V>::Copy(s[i], d[i], c);
    }
    static Json Dump(const std::vector<V>& v) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(FieldCodec<V>::Dump(e));
        return out;
    }
};

template <Record R>
struct FieldCodec<R> {
    static constexpr const char* kind = "record";
    static void Load(const Json& v, R& out, LoadContext& c) { codec_detail::LoadRecord(TypeOf<R>(), &out, v, c); }
    static void Copy(const R& s, R& d, CopyContext& c) { codec_detail::CopyRecord(TypeOf<R>(), &d, &s, c); }
    static Json Dump(const R& v) { return codec_detail::DumpRecord(TypeOf<R>(), &v); }
};

}  // namespace Engine
