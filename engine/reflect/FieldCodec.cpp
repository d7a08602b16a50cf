/*
 * Does the shared work behind the field codecs: fixed-size float arrays, and records handled
 * through their type's field list. Loading keeps the context's field path current so that an error
 * names the exact spot. The code after each Fail call relies on that call not returning.
 */
#include "engine/reflect/FieldCodec.h"

#include "engine/reflect/TypeInfo.h"

namespace Engine::codec_detail {

void LoadFloats(const Json& value, float* out, int count, LoadContext& context) {
    if (!value.is_array() || static_cast<int>(value.size()) != count) {
        context.Fail("expected an array of " + std::to_string(count) + " numbers");
    }
    for (int i = 0; i < count; ++i) {
        if (!value[static_cast<std::size_t>(i)].is_number()) context.Fail("expected numbers");
        // Written one at a time, so a bad third element leaves the first two already stored.
        out[i] = value[static_cast<std::size_t>(i)].get<float>();
    }
}

Json DumpFloats(const float* values, int count) {
    Json out = Json::array();
    for (int i = 0; i < count; ++i) out.push_back(values[i]);
    return out;
}

void LoadRecord(const TypeInfo& type, void* record, const Json& value, LoadContext& context) {
    if (!value.is_object()) context.Fail("expected an object of " + type.name);
    const std::string field = context.field;
    for (const auto& [key, fieldValue] : value.items()) {
        // Loading "size" inside "box" gives "box.size", and nested records extend it further.
        // Fields the JSON leaves out keep the values the record already had.
        context.field = field + "." + key;
        const FieldInfo* info = type.FindField(key);
        if (info == nullptr) context.Fail("unknown field of " + type.name);
        info->load(record, fieldValue, context);
    }
    context.field = field;
}

void CopyRecord(const TypeInfo& type, void* destination, const void* source, CopyContext& context) {
    for (const FieldInfo* field : type.AllFields()) field->copy(destination, source, context);
}

Json DumpRecord(const TypeInfo& type, const void* record) {
    Json out = Json::object();
    for (const FieldInfo* field : type.AllFields()) out[field->name] = field->dump(record);
    return out;
}

}  // namespace Engine::codec_detail
