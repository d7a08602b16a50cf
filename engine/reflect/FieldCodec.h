/*
 * Chooses at compile time how a field's type is loaded from JSON, copied and dumped. Arrays and
 * records recurse: an array uses its element's codec, while a record goes through its TypeInfo to
 * the codec functions of its fields. A type with no matching specialisation fails to compile, as
 * the primary template is never defined. Loaders report bad input through the LoadContext, whose
 * field path the array and record loaders extend on the way down and restore afterwards.
 */
#pragma once

#include <array>
#include <concepts>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/reflect/EnumNames.h"
#include "engine/reflect/LoadContext.h"

namespace Engine {

// Declarations are enough here because these types are only passed by reference; sources that
// describe fields need the full definitions.
class TypeInfo;
class CopyContext;
template <typename T>
class TypeBuilder;
template <typename T>
const TypeInfo& TypeOf();

using Json = nlohmann::json;

// Matches any class whose static Describe accepts a builder for that class, which is what sends it
// to the record codec.
template <typename T>
concept Record = std::is_class_v<T> && requires(TypeBuilder<T>& b) {
    T::Describe(b);
};

// How one C++ field type reads from JSON, copies (with reference remapping) and dumps. Plain values,
// vectors, enums, arrays and records are here; assets and action lists bring theirs with their own
// headers. Colours and Refs keep theirs in ColorCodec.h and RefCodec.h, included by the sources that
// describe such fields, so the headers that merely hold one stay free of the JSON library.
template <typename V>
struct FieldCodec;

namespace codec_detail {
void LoadFloats(const Json& value, float* out, int count, LoadContext& context);
Json DumpFloats(const float* values, int count);
// The record functions see only untyped pointers, so each pointer must address an object of
// exactly the type that the TypeInfo describes.
void LoadRecord(const TypeInfo& type, void* record, const Json& value, LoadContext& context);
void CopyRecord(const TypeInfo& type, void* destination, const void* source, CopyContext& context);
Json DumpRecord(const TypeInfo& type, const void* record);
}  // namespace codec_detail

// For values that hold no references: there is nothing to remap, so the context goes unused.
template <typename V>
struct PlainCopy {
    static void Copy(const V& source, V& destination, CopyContext&) { destination = source; }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
    static constexpr const char* kind = "bool";
    static void Load(const Json& v, bool& out, LoadContext& c) {
        if (!v.is_boolean()) c.Fail("expected a bool");
        out = v.get<bool>();
    }
    static Json Dump(const bool& v) { return v; }
};

template <>
struct FieldCodec<int> : PlainCopy<int> {
    static constexpr const char* kind = "int";
    static void Load(const Json& v, int& out, LoadContext& c) {
        // A number written as 1.0 is a float to the JSON library and is refused here.
        if (!v.is_number_integer()) c.Fail("expected an int");
        out = v.get<int>();
    }
    static Json Dump(const int& v) { return v; }
};

template <>
struct FieldCodec<float> : PlainCopy<float> {
    static constexpr const char* kind = "float";
    static void Load(const Json& v, float& out, LoadContext& c) {
        // Integers are accepted too, so a plain 1 in the file loads as 1.0.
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

// Passes the address of the first component and relies on the others following it in memory. The
// array must have exactly N numbers: a vec3 refuses both two and four.
template <int N>
struct VectorCodec : PlainCopy<glm::vec<N, float>> {
    static constexpr const char* kind = N == 2 ? "vector2" : N == 3 ? "vector3" : "vector4";
    static void Load(const Json& v, glm::vec<N, float>& out, LoadContext& c) {
        codec_detail::LoadFloats(v, &out[0], N, c);
    }
    static Json Dump(const glm::vec<N, float>& v) { return codec_detail::DumpFloats(&v[0], N); }
};
template <>
struct FieldCodec<glm::vec2> : VectorCodec<2> {};
template <>
struct FieldCodec<glm::vec3> : VectorCodec<3> {};
template <>
struct FieldCodec<glm::vec4> : VectorCodec<4> {};

template <DescribedEnum E>
struct FieldCodec<E> : PlainCopy<E> {
    static constexpr const char* kind = "enum";
    // Takes either the name or the number of a listed entry: with {E::A, "A"} and A equal to 0,
    // both "A" and 0 load as E::A. The first match wins, and a number outside the table fails.
    static void Load(const Json& v, E& out, LoadContext& c) {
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
        // A value without an entry comes out as its plain number instead of a name.
        return static_cast<int>(v);
    }
};

template <typename V>
struct FieldCodec<std::vector<V>> {
    static constexpr const char* kind = "array";
    static void Load(const Json& v, std::vector<V>& out, LoadContext& c) {
        if (!v.is_array()) c.Fail("expected an array");
        // Sized once before the elements load: deferred reference fixups keep element addresses.
        out.clear();
        // Every element starts from its default after the clear, so a record element that omits a
        // field gets the default, not a leftover from the old contents.
        out.resize(v.size());
        const std::string field = c.field;
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Element 2 of "items" is reported as "items[2]", and a field inside it as
            // "items[2].name".
            c.field = field + "[" + std::to_string(i) + "]";
            FieldCodec<V>::Load(v[i], out[i], c);
        }
        c.field = field;
    }
    // Source and destination must be different vectors, since the destination is emptied first.
    // Elements go through their own codec so that references inside them are remapped, and the
    // full size is set before any of them is copied.
    static void Copy(const std::vector<V>& s, std::vector<V>& d, CopyContext& c) {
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
    static void Load(const Json& v, R& out, LoadContext& c) {
        codec_detail::LoadRecord(TypeOf<R>(), &out, v, c);
    }
    // The argument order flips here: codecs take the source first, CopyRecord the destination.
    static void Copy(const R& s, R& d, CopyContext& c) { codec_detail::CopyRecord(TypeOf<R>(), &d, &s, c); }
    static Json Dump(const R& v) { return codec_detail::DumpRecord(TypeOf<R>(), &v); }
};

}  // namespace Engine
