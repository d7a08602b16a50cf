#pragma once

#include "engine/core/Color.h"
#include "engine/reflect/FieldCodec.h"

namespace Engine {

namespace codec_detail {
// [r, g, b], [r, g, b, a], "#RRGGBB" or "#RRGGBBAA".
void LoadColor(const Json& value, Color& out, LoadContext& context);
}  // namespace codec_detail

template <>
struct FieldCodec<Color> : PlainCopy<Color> {
    static constexpr const char* kind = "color";
    static void Load(const Json& v, Color& out, LoadContext& c) { codec_detail::LoadColor(v, out, c); }
    static Json Dump(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

}  // namespace Engine
