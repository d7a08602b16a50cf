/*
 * Reads typed parameters out of a JSON description. The typed getters share one path: Find looks
 * the key up, a missing key yields the caller's fallback, and a value of the wrong type goes to
 * Fail, which throws with the asset path and key. Colours and vectors add their own parsing on top
 * of that.
 */
#include "engine/render/AssetParams.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/SceneLoadError.h"

namespace Engine {
namespace {

// N is both the required array length and the size of the result, so a shorter or longer array
// fails and is not padded or cut.
template <int N>
glm::vec<N, float> ReadVector(const AssetParams& params, std::string_view key,
                              const glm::vec<N, float>& fallback) {
    const nlohmann::json* value = params.Find(key);
    if (!value) return fallback;
    if (!value->is_array() || value->size() != N)
        params.Fail(key, "expected an array of " + std::to_string(N) + " numbers");
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) {
        const auto& element = (*value)[static_cast<std::size_t>(i)];
        if (!element.is_number()) params.Fail(key, "expected numbers");
        out[i] = element.get<float>();
    }
    return out;
}

// Takes "#rrggbb" or "#rrggbbaa" and writes to out only on success. "#ff8000" gives the pairs ff,
// 80 and 00, so 255/255 = 1, 128/255 = about 0.502, and 0; the fourth channel keeps its preset 1,
// which makes the colour opaque.
bool ParseHex(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const std::string pair = text.substr(1 + i * 2, 2);
        // Checked before std::stoi, which would throw on "zz" and would accept "1g" or "+f" by
        // reading only part of the pair or a sign.
        if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
        channels[i] = static_cast<float>(std::stoi(pair, nullptr, 16)) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

// Copies the path but only refers to the description, so the JSON must outlive this object.
AssetParams::AssetParams(std::string path, const nlohmann::json& description)
    : path_(std::move(path)), description_(description) {}

// The pointer leads into the description itself. A description that is not a JSON object has no
// keys, so each lookup in it returns null.
const nlohmann::json* AssetParams::Find(std::string_view key) const {
    auto it = description_.find(key);
    return it == description_.end() ? nullptr : &*it;
}

// A key whose value is JSON null counts as present, so the typed getters reject it and do not use
// the fallback.
bool AssetParams::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

void AssetParams::Fail(std::string_view key, std::string_view reason) const {
    throw SceneLoadError("asset '" + path_ + "': \"" + std::string(key) + "\": " + std::string(reason));
}

float AssetParams::Float(std::string_view key, float fallback) const {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (!value->is_number()) Fail(key, "expected a number");
    return value->get<float>();
}

int AssetParams::Int(std::string_view key, int fallback) const {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    // Stricter than Float: 3 passes, but 3.0 is stored as a floating-point number and fails.
    if (!value->is_number_integer()) Fail(key, "expected an integer");
    return value->get<int>();
}

bool AssetParams::Bool(std::string_view key, bool fallback) const {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (!value->is_boolean()) Fail(key, "expected true or false");
    return value->get<bool>();
}

std::string AssetParams::String(std::string_view key, std::string_view fallback) const {
    const nlohmann::json* value = Find(key);
    if (!value) return std::string(fallback);
    if (!value->is_string()) Fail(key, "expected a string");
    return value->get<std::string>();
}

// Reports failure by its result and does not throw, since it knows no key to name. Array channels
// are taken as they are, without clamping to 0..1, and a missing fourth one becomes 1.
bool AssetParams::ParseColor(const nlohmann::json& value, Color& out) {
    if (value.is_string()) return ParseHex(value.get<std::string>(), out);
    if (!value.is_array() || value.size() < 3 || value.size() > 4) return false;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return false;
        channels[i] = value[i].get<float>();
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

Color AssetParams::ColorValue(std::string_view key, const Color& fallback) const {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    Color out;
    if (!ParseColor(*value, out)) Fail(key, "expected a colour: [r, g, b(, a)] in 0..1 or \"#rrggbb\"");
    return out;
}

Vector2 AssetParams::Vec2(std::string_view key, const Vector2& fallback) const {
    return ReadVector<2>(*this, key, fallback);
}
Vector3 AssetParams::Vec3(std::string_view key, const Vector3& fallback) const {
    return ReadVector<3>(*this, key, fallback);
}
Vector4 AssetParams::Vec4(std::string_view key, const Vector4& fallback) const {
    return ReadVector<4>(*this, key, fallback);
}

}  // namespace Engine
