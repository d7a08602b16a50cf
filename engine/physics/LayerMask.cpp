/*
 * Translates between layer names and numbers through one process-wide table. The table is filled
 * from the settings file by the first lookup that needs it, unless LoadSettings or
 * UseBuiltInLayers ran earlier. A file is accepted whole or not at all: a broken rule throws
 * inside the parser, and LoadSettings turns that into a log entry and the built-in names. During
 * static initialization a resolver is also registered with the scene loader, which uses the same
 * lookup.
 */
#include "engine/physics/LayerMask.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneLoader.h"

namespace Engine {

namespace {

using LayerNames = std::array<std::string, LayerMask::layerCount>;

constexpr int firstUserLayer = 8;
constexpr const char* settingsPath = "config/layers.json";

// Slots 3, 6 and 7 stay empty, and a settings file must leave them empty too.
LayerNames BuiltInLayers() {
    LayerNames names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

struct LayerTable {
    LayerNames names = BuiltInLayers();
    bool loaded = false;
};

// A function-local static is constructed on first use, so the table is ready even for a call made
// during static initialization.
LayerTable& Table() {
    static LayerTable table;
    return table;
}

// Reads {"layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
// "Interactable"]}; throws with the reason when the file breaks a rule.
LayerNames ParseSettings(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open the file");
    // With exceptions switched off the parser returns a discarded value for bad JSON, which the
    // next line turns into a short message.
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded()) throw std::runtime_error("not valid JSON");
    if (!root.is_object() || !root.contains("layers") || !root["layers"].is_array()) {
        throw std::runtime_error("expected an object with a \"layers\" array");
    }
    const nlohmann::json& layers = root["layers"];
    if (layers.size() > LayerMask::layerCount) throw std::runtime_error("more than 32 layers");

    const LayerNames builtIn = BuiltInLayers();
    LayerNames names;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::string where = "layer " + std::to_string(i);
        if (!layers[i].is_string()) throw std::runtime_error(where + " is not a string");
        names[i] = layers[i].get<std::string>();
        if (i < firstUserLayer && names[i] != builtIn[i]) {
            throw std::runtime_error(where + " is built in and must be named \"" + builtIn[i] + "\"");
        }
        // Unnamed layers may repeat; other names must be unique, or a lookup by name would be
        // ambiguous.
        if (!names[i].empty() && !seen.insert(names[i]).second) {
            throw std::runtime_error(where + " repeats the name \"" + names[i] + "\"");
        }
    }
    // A short list is fine if it drops only unnamed slots: six entries pass, but five fail because
    // layer 5, "UI", is missing.
    for (std::size_t i = layers.size(); i < firstUserLayer; ++i) {
        if (!builtIn[i].empty()) throw std::runtime_error("built-in layer \"" + builtIn[i] + "\" is missing");
    }
    return names;
}

// Scene files may name an object's layer instead of giving its number.
[[maybe_unused]] const bool layerNamesInSceneFiles =
    (SceneLoader::SetLayerResolver([](std::string_view name) { return LayerMask::NameToLayer(name); }), true);

const LayerNames& Names() {
    LayerTable& table = Table();
    if (!table.loaded) LayerMask::LoadSettings(AssetDatabase::FullPath(settingsPath));
    return table.names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this an empty name would match the first unnamed slot, such as layer 3.
    if (name.empty()) return -1;
    const LayerNames& names = Names();
    for (int layer = 0; layer < layerCount; ++layer) {
        if (names[static_cast<std::size_t>(layer)] == name) return layer;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= layerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("physics: no layer named '" + std::string(name) + "'; it adds nothing to the mask");
            continue;
        }
        // "Default" and "Water" give 1 | 16 = 17. The unsigned shift keeps layer 31 well defined;
        // its mask is negative as an int.
        mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

bool LayerMask::LoadSettings(const std::filesystem::path& file) {
    LayerTable& table = Table();
    // Set before parsing, so a file that fails is not read and logged again at each lookup.
    table.loaded = true;
    try {
        table.names = ParseSettings(file);
        return true;
    } catch (const std::exception& error) {
        table.names = BuiltInLayers();
        Log::Error("physics: layer settings '" + file.string() + "': " + error.what() +
                   "; only the built-in layers are named");
        return false;
    }
}

void LayerMask::UseBuiltInLayers() {
    LayerTable& table = Table();
    table.names = BuiltInLayers();
    // Marks the table as filled, otherwise the next lookup would read the settings file over it.
    table.loaded = true;
}

}  // namespace Engine
