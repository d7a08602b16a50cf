/*
 * Keeps the global shader values in two static maps, one for floats and one for vectors, so the
 * same name may exist in both. Setters update or insert, the Find methods look up, and the Get
 * methods wrap those with a zero default.
 */
#include "engine/render/Shader.h"

#include <map>

namespace Engine {
namespace {

struct Globals {
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Vector4, std::less<>> vectors;
};

Globals& TheGlobals() {
    static Globals globals;
    return globals;
}

}  // namespace

void Shader::SetGlobalFloat(std::string_view name, float value) {
    auto& floats = TheGlobals().floats;
    auto it = floats.find(name);
    if (it != floats.end()) {
        it->second = value;
    } else {
        // An owning key is built only for a new name; std::less<> lets find compare the
        // string_view directly.
        floats.emplace(std::string(name), value);
    }
}

void Shader::SetGlobalVector(std::string_view name, const Vector4& value) {
    auto& vectors = TheGlobals().vectors;
    auto it = vectors.find(name);
    if (it != vectors.end()) {
        it->second = value;
    } else {
        vectors.emplace(std::string(name), value);
    }
}

// An unset name and a stored 0 look the same here; FindGlobalFloat tells them apart with null.
float Shader::GetGlobalFloat(std::string_view name) {
    const float* value = FindGlobalFloat(name);
    return value ? *value : 0.0f;
}

Vector4 Shader::GetGlobalVector(std::string_view name) {
    const Vector4* value = FindGlobalVector(name);
    return value ? *value : Vector4(0.0f);
}

// The pointer survives later inserts, since std::map nodes do not move, but not ClearGlobals.
const float* Shader::FindGlobalFloat(std::string_view name) {
    const auto& floats = TheGlobals().floats;
    auto it = floats.find(name);
    return it == floats.end() ? nullptr : &it->second;
}

const Vector4* Shader::FindGlobalVector(std::string_view name) {
    const auto& vectors = TheGlobals().vectors;
    auto it = vectors.find(name);
    return it == vectors.end() ? nullptr : &it->second;
}

void Shader::ClearGlobals() {
    TheGlobals().floats.clear();
    TheGlobals().vectors.clear();
}

}  // namespace Engine
