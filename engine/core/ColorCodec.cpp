/*
 * Turns a JSON colour into a Color, from either a hex string or an array of three or four numbers.
 * LoadColor picks the form by JSON type and reports bad values through the LoadContext. In both
 * forms a missing alpha stays 1.
 */
#include "engine/core/ColorCodec.h"

#include <charconv>

namespace Engine::codec_detail {

namespace {
bool ParseHexColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    // Each pass reads two digits: three passes for 7 characters, four for 9. "#FF8000" gives 255,
    // 128 and 0, stored as 1, about 0.502 and 0.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        const char* begin = text.data() + 1 + i * 2;
        auto [end, error] = std::from_chars(begin, begin + 2, value, 16);
        // from_chars stops without an error at the first non-hex character, so "1G" would pass as
        // 1 if the end were not checked too.
        if (error != std::errc{} || end != begin + 2) return false;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}
}  // namespace

void LoadColor(const Json& value, Color& out, LoadContext& context) {
    if (value.is_string()) {
        if (!ParseHexColor(value.get<std::string>(), out)) context.Fail("expected a colour like \"#RRGGBB\"");
        return;
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        context.Fail("expected a colour [r, g, b] or [r, g, b, a] or \"#RRGGBB(AA)\"");
    }
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) context.Fail("expected colour channels as numbers");
        channels[i] = value[i].get<float>();
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace Engine::codec_detail
