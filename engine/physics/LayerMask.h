#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// The 32 object layers by name. Names come from the project's layer settings
// (assets/config/layers.json), read on first use; layers 0-7 are the engine's own.
class LayerMask {
public:
    static constexpr int layerCount = 32;
    static constexpr int defaultLayer = 0;
    static constexpr int ignoreRaycastLayer = 2;

    // Index of the layer with this name, or -1 when no layer has it.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    // Name of a layer; empty for an unnamed or out-of-range layer.
    [[nodiscard]] static std::string LayerToName(int layer);
    // Bit mask of the named layers; an unknown name adds nothing and is logged.
    [[nodiscard]] static int GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names>
    [[nodiscard]] static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }

    // Replaces the layer names with those of a settings file. A missing or broken file logs one
    // error naming the file and the fault, and leaves only the engine's built-in layers; returns false then.
    static bool LoadSettings(const std::filesystem::path& file);
    // Back to the engine's built-in layers only.
    static void UseBuiltInLayers();
};

}  // namespace Engine
