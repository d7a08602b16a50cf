#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Asset;
class GameObject;
class Scene;
class Transform;

// Strict loading of scene and prefab files: an unknown type or field, a value of the wrong kind or a
// dangling reference stops the load with one SceneLoadError naming the file, object path and field.
//
// Scene file: {"objects": [OBJECT...]}; prefab file: {"kind": "prefab", "object": OBJECT}, where
// OBJECT = {"name", "active", "layer", "transform": {"type"?, fields...},
//           "components": [{"type", "enabled"?, "fields": {...}}], "children": [OBJECT...]}
// or {"prefab": "prefabs/X.json", "name"?, "active"?, "transform"?} for an instance of a prefab file.
class SceneLoader {
public:
    using Json = nlohmann::json;
    // JSON levels a file may nest; the shipped files use 15, an object's child takes two.
    static constexpr int maxNesting = 256;
    // Prefab instances within prefab instances.
    static constexpr std::size_t maxPrefabNesting = 16;
    // Builds the file's objects into `scene` (no hooks run); returns the roots it made.
    static std::vector<GameObject*> Load(const Json& document, std::string_view file, Scene& scene);
    // A prefab file as an asset: the asset database's "prefab" kind.
    static std::shared_ptr<Asset> LoadPrefab(const std::string& path, const Json* description);
    // A file under the assets folder, at most AssetDatabase::maxFileBytes and maxNesting levels deep.
    static Json ParseFile(std::string_view relativePath);
    static Json ParseText(std::string_view text, std::string_view file);
    // Layer names in files ("layer": "Interactable") resolve through the physics layer table;
    // the resolver returns -1 for an unknown name.
    static void SetLayerResolver(std::function<int(std::string_view)> resolver);
};

}  // namespace Engine
