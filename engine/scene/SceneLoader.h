#pragma once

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
    // Builds the file's objects into `scene` (no hooks run); returns the roots it made.
    static std::vector<GameObject*> Load(const Json& document, std::string_view file, Scene& scene);
    // A prefab file as an asset: the asset database's "prefab" kind.
    static std::shared_ptr<Asset> LoadPrefab(const std::string& path, const Json* description);
    static Json ParseFile(std::string_view relativePath);
    static Json ParseText(std::string_view text, std::string_view file);
    // Layer names in files ("layer": "Interactable") resolve through the physics layer table;
    // the resolver returns -1 for an unknown name.
    static void SetLayerResolver(std::function<int(std::string_view)> resolver);
};

}  // namespace Engine
