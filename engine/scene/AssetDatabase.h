#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/reflect/SceneLoadError.h"
#include "engine/scene/Asset.h"

namespace Engine {

// Loads assets by path under the assets folder, once each. JSON asset files name their kind
// ({"kind": "tubeShell", ...}); other files are loaded by extension (".png"). Later libraries add kinds.
class AssetDatabase {
public:
    using Json = nlohmann::json;
    // `path` relative to the assets folder; `description` the parsed file for JSON kinds, else null.
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& path, const Json* description)>;

    // Far above any shipped file; a larger one is refused before it is read.
    static constexpr std::size_t maxFileBytes = std::size_t{16} << 20;

    static void SetRoot(std::filesystem::path root);
    [[nodiscard]] static const std::filesystem::path& Root();
    [[nodiscard]] static std::filesystem::path FullPath(std::string_view path);

    static void RegisterKind(const std::string& kind, Loader loader);
    static void RegisterExtension(const std::string& extension, Loader loader);

    // The bytes of a file under the assets folder, its path kept inside the folder and its size checked
    // before reading. Throws SceneLoadError naming the path and what is wrong.
    [[nodiscard]] static std::string ReadFile(std::string_view path, std::size_t maxBytes = maxFileBytes);
    // Throws SceneLoadError naming the asset and the reason (missing file, unknown kind, bad data).
    static std::shared_ptr<Asset> LoadAny(std::string_view path);
    template <typename A>
    static std::shared_ptr<A> Load(std::string_view path) {
        auto asset = LoadAny(path);
        auto typed = std::dynamic_pointer_cast<A>(asset);
        if (!typed) throw SceneLoadError("asset '" + std::string(path) + "' is not of the expected kind");
        return typed;
    }
    // Keeps an asset made in code under a path, so files can refer to it.
    static void Add(const std::string& path, std::shared_ptr<Asset> asset);
    // Drops every cached asset (tests, scene reloads of edited files).
    static void Clear();
};

}  // namespace Engine
