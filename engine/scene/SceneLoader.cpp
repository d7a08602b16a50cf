/*
 * Builds the objects of a scene or prefab document inside a Scene. ParseText or ParseFile gives
 * the JSON, Load walks it with one FileContext, and BuildObject recurses through the children
 * while keeping the object path for error messages. References are resolved by RunDeferred once
 * the objects of the file exist, against the roots gathered in that context. LoadPrefab runs the
 * same Load into the prefab's own template scene, and BuildPrefabInstance copies a prefab's root
 * into the scene being built. Unknown keys, types and fields fail instead of being skipped.
 */
#include "engine/scene/SceneLoader.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReferenceResolver.h"
#include "engine/core/Transform.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/AssetCodec.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/HierarchyCopier.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {

// The resolver is empty until SetLayerResolver is called, so ApplyCommon tests it before the call.
std::function<int(std::string_view)>& LayerResolver() {
    static std::function<int(std::string_view)> resolver;
    return resolver;
}

// Returns the first live component whose type is, or derives from, the wanted one, or null if
// there is none.
Component* FindComponentOf(const GameObject& go, const TypeInfo& type) {
    for (const auto& c : go.Components()) {
        if (!c->IsDestroyed() && c->Type().IsA(type)) return c.get();
    }
    return nullptr;
}

// One file being built: its objects, and the lookups its fields need.
class FileContext final : public LoadContext, public ReferenceResolver {
public:
    FileContext(Scene& scene, std::string_view fileName) : scene_(scene) { file = std::string(fileName); }

    // Top-level objects of this file in file order; the scene owns them. FindObject starts from
    // these alone, so objects that were in the scene before the load are not matched.
    std::vector<GameObject*> roots;

    Object* Resolve(std::string_view path, const TypeInfo* componentType) override {
        std::string_view targetPath = path;
        const TypeInfo* namedType = nullptr;
        // Splits "Canvas/MainMenu:Text" at the first colon into the object path "Canvas/MainMenu"
        // and the component type "Text".
        if (const std::size_t colon = path.find(':'); colon != std::string_view::npos) {
            targetPath = path.substr(0, colon);
            namedType = TypeRegistry::Find(path.substr(colon + 1));
            if (namedType == nullptr) Fail("unknown component type in reference '" + std::string(path) + "'");
        }
        GameObject* go = FindObject(targetPath);
        if (go == nullptr) Fail("reference to '" + std::string(targetPath) + "', which is not in the file");
        // A type named in the path goes before the field's type, but must be or derive from it.
        // With neither, the object itself is the target.
        const TypeInfo* wanted = namedType != nullptr ? namedType : componentType;
        if (wanted == nullptr) return go;
        if (componentType != nullptr && !wanted->IsA(*componentType)) {
            Fail("reference '" + std::string(path) + "' is not a " + componentType->name);
        }
        Component* component = FindComponentOf(*go, *wanted);
        if (component == nullptr) Fail("object '" + std::string(targetPath) + "' has no " + wanted->name);
        return component;
    }

    [[nodiscard]] Scene& scene() { return scene_; }

private:
    GameObject* FindObject(std::string_view path) const {
        const std::size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (GameObject* root : roots) {
            // Names need not be unique: when the rest of the path is not found under this root,
            // the next root of the same name is tried.
            if (root->name() != rootName) continue;
            if (slash == std::string_view::npos) return root;
            if (Transform* found = root->transform()->Find(path.substr(slash + 1)))
                return found->gameObject();
        }
        return nullptr;
    }

    Scene& scene_;
};

// `owner` names what holds the keys when the object path alone does not ("component Text").
void RequireKeys(const Json& object, std::initializer_list<const char*> allowed, LoadContext& context,
                 std::string_view owner = {}) {
    // Only keys outside the list fail here; a missing key is for the caller to check.
    for (const auto& [key, unused] : object.items()) {
        bool known = false;
        for (const char* name : allowed) known = known || key == name;
        if (known) continue;
        context.Fail("unknown key '" + key + "'" + (owner.empty() ? "" : " of " + std::string(owner)));
    }
}

// The type must be that of the component, because each field is written through a void pointer.
void LoadFields(const TypeInfo& type, Component& component, const Json& fields, LoadContext& context) {
    if (!fields.is_object()) context.Fail("\"fields\" of " + type.name + " must be an object");
    // nlohmann::json keeps object keys sorted, so fields load in key order and not in the order
    // written in the file. The key goes into context.field before the lookup, so an unknown field
    // is named in the message too.
    for (const auto& [key, value] : fields.items()) {
        context.field = key;
        const FieldInfo* field = type.FindField(key);
        if (field == nullptr) context.Fail("unknown field of " + type.name);
        field->load(static_cast<void*>(&component), value, context);
    }
    // Cleared so that a later failure on the object is not blamed on the last field.
    context.field.clear();
}

void LoadTransform(GameObject& go, const Json& description, LoadContext& context) {
    if (!description.is_object()) context.Fail("\"transform\" must be an object");
    // A copy, so that "type" can be taken out before LoadFields looks up each key as a field.
    // erase returns 0 when the key is absent, and the comparison is then skipped.
    Json fields = description;
    // The type chose the transform when the object was made; a prefab instance keeps its prefab's.
    if (fields.erase("type") != 0 && description["type"] != go.transform()->Type().name) {
        context.Fail("transform \"type\" " + description["type"].dump() +
                     " cannot change a prefab instance's " + go.transform()->Type().name);
    }
    const std::string objectPath = context.objectPath;
    LoadFields(go.transform()->Type(), *go.transform(), fields, context);
    context.objectPath = objectPath;
}

const TypeInfo* TransformTypeOf(const Json& description, LoadContext& context) {
    // Null makes CreateObject use the plain Transform. A "transform" that is present but not an
    // object also gives null here, and fails later in LoadTransform.
    if (!description.is_object() || !description.contains("type")) return nullptr;
    if (!description["type"].is_string()) context.Fail("transform \"type\" must be a string");
    const TypeInfo* type = TypeRegistry::Find(description["type"].get<std::string>());
    // create is tested as well, because CreateObject calls it without a check.
    if (type == nullptr || !type->IsA(Transform::StaticType()) || !type->create) {
        context.Fail("unknown transform type '" + description["type"].get<std::string>() + "'");
    }
    return type;
}

void ApplyCommon(GameObject& go, const Json& description, LoadContext& context) {
    if (description.contains("layer")) {
        const Json& layer = description["layer"];
        // Numbers must be from 0 to 31, so 31 passes and 32 fails. A name needs a resolver, and a
        // negative result from it means the name is unknown. Without a "layer" key the object
        // keeps the layer it has, which for a prefab instance is the copied one.
        if (layer.is_number_integer() && layer.get<int>() >= 0 && layer.get<int>() < 32) {
            go.layer(layer.get<int>());
        } else if (layer.is_string() && LayerResolver() && LayerResolver()(layer.get<std::string>()) >= 0) {
            go.layer(LayerResolver()(layer.get<std::string>()));
        } else {
            context.field = "layer";
            context.Fail("unknown layer " + layer.dump());
        }
    }
    if (description.contains("transform")) LoadTransform(go, description["transform"], context);
}

GameObject* BuildObject(const Json& description, Transform* parent, FileContext& context);

void BuildComponents(GameObject& go, const Json& list, FileContext& context) {
    if (!list.is_array()) context.Fail("\"components\" must be an array");
    for (const Json& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            context.Fail("a component needs a \"type\" string");
        }
        const std::string typeName = entry["type"].get<std::string>();
        RequireKeys(entry, {"type", "enabled", "fields"}, context, "component " + typeName);
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (type == nullptr || !type->create) context.Fail("unknown component type '" + typeName + "'");
        // The object already has its transform, from CreateObject or from the prefab copy.
        if (type->IsA(Transform::StaticType())) context.Fail("a transform is given under \"transform\"");
        // This attaches a new component each time, so on a prefab instance the list adds to the
        // copied components and does not edit them.
        Component* component = go.Attach(type->create());
        if (entry.contains("enabled")) {
            if (!entry["enabled"].is_boolean()) context.Fail("\"enabled\" must be a bool");
            component->enabled(entry["enabled"].get<bool>());
        }
        if (entry.contains("fields")) LoadFields(*type, *component, entry["fields"], context);
    }
}

GameObject* BuildPrefabInstance(const Json& description, Transform* parent, FileContext& context) {
    if (!description["prefab"].is_string()) context.Fail("\"prefab\" must be an asset path");
    auto prefab = std::dynamic_pointer_cast<Prefab>(
        codec_detail::LoadAsset(description["prefab"].get<std::string>(), context));
    if (!prefab || prefab->Root() == nullptr)
        context.Fail("'" + description["prefab"].get<std::string>() + "' is not a prefab");
    GameObject* go = HierarchyCopier::Copy(*prefab->Root(), context.scene(), parent);
    // BuildObject has already checked that a name, if given, is a string. Without one the copy
    // keeps the name of the prefab's root.
    if (description.contains("name")) go->name(description["name"].get<std::string>());
    return go;
}

GameObject* BuildObject(const Json& description, Transform* parent, FileContext& context) {
    // Put back at the end, so that the next sibling starts from the same parent path.
    const std::string parentPath = context.objectPath;
    if (!description.is_object()) context.Fail("an object must be a JSON object");
    const bool isPrefab = description.contains("prefab");
    if (!isPrefab && (!description.contains("name") || !description["name"].is_string())) {
        context.Fail("an object needs a \"name\" string");
    }
    if (description.contains("name") && !description["name"].is_string())
        context.Fail("\"name\" must be a string");

    GameObject* go = nullptr;
    if (isPrefab) {
        go = BuildPrefabInstance(description, parent, context);
    } else {
        const Json transform = description.value("transform", Json());
        go = context.scene().CreateObject(description["name"].get<std::string>(), parent,
                                          TransformTypeOf(transform, context));
    }
    // Must happen before the deferred references run, since Resolve searches only these roots.
    if (parent == nullptr) context.roots.push_back(go);
    // Under "Canvas" an object "MainMenu" gives "Canvas/MainMenu". The name is read from the
    // object, as a prefab instance may have none in the file.
    context.objectPath = parentPath.empty() ? go->name() : parentPath + "/" + go->name();
    // Checked after the path is set, so that the message names this object and not its parent.
    RequireKeys(description, {"name", "active", "layer", "transform", "components", "children", "prefab"},
                context);

    ApplyCommon(*go, description, context);
    if (description.contains("components")) BuildComponents(*go, description["components"], context);
    if (description.contains("children")) {
        if (!description["children"].is_array()) context.Fail("\"children\" must be an array");
        for (const Json& child : description["children"]) BuildObject(child, go->transform(), context);
    }
    if (description.contains("active")) {
        if (!description["active"].is_boolean()) context.Fail("\"active\" must be a bool");
        go->SetActive(description["active"].get<bool>());
    }
    context.objectPath = parentPath;
    return go;
}

// A scene ({"objects": [...]}) or a prefab ({"kind": "prefab", "object": {...}}).
void BuildDocument(const Json& document, FileContext& context) {
    if (!document.is_object()) context.Fail("expected a JSON object");
    if (document.contains("kind")) {
        if (document["kind"] != "prefab") context.Fail("unknown kind " + document["kind"].dump());
        RequireKeys(document, {"kind", "object"}, context);
        if (!document.contains("object")) context.Fail("a prefab needs its \"object\"");
        BuildObject(document["object"], nullptr, context);
        return;
    }
    RequireKeys(document, {"objects"}, context);
    // Only an empty document gets here without "objects": any other key, such as "object" with no
    // "kind", has already failed as unknown.
    if (!document.contains("objects")) {
        context.Fail("expected {\"objects\": [...]} or {\"kind\": \"prefab\", \"object\": {...}}");
    }
    if (!document["objects"].is_array()) context.Fail("\"objects\" must be an array");
    for (const Json& object : document["objects"]) BuildObject(object, nullptr, context);
}

// Paths of the prefabs whose LoadPrefab call is still running, shared by nested calls. Its size is
// the nesting depth, and a path met twice means a cycle.
std::set<std::string>& PrefabsLoading() {
    static std::set<std::string> loading;
    return loading;
}

}  // namespace

std::shared_ptr<Asset> SceneLoader::LoadPrefab(const std::string& path, const Json* description) {
    // The set holds only the enclosing prefabs at this point, so if the limit were 2, the third
    // nested call would fail.
    if (PrefabsLoading().size() >= maxPrefabNesting) {
        throw SceneLoadError("prefab '" + path + "': prefabs nest more than " +
                             std::to_string(maxPrefabNesting) + " deep");
    }
    if (!PrefabsLoading().insert(path).second) throw SceneLoadError("prefab '" + path + "' contains itself");
    // Takes the path out again on return and on a thrown error, so that a later load of the same
    // prefab is not taken for a cycle. It is set up only after the insert has succeeded; otherwise
    // the refused inner call would erase the entry of the outer one.
    struct Done {
        std::string path;
        ~Done() { PrefabsLoading().erase(path); }
    } done{path};
    auto prefab = std::make_shared<Prefab>();
    auto roots = SceneLoader::Load(*description, path, prefab->Templates());
    // Load also accepts the "objects" form, so a document with no root or several can get this
    // far.
    if (roots.size() != 1) throw SceneLoadError(path + ": a prefab has exactly one root object");
    prefab->SetRoot(roots.front());
    return prefab;
}

std::vector<GameObject*> SceneLoader::Load(const Json& document, std::string_view file, Scene& scene) {
    FileContext context(scene, file);
    BuildDocument(document, context);
    // Runs after the whole tree is built, so a reference may name an object that comes later in
    // the file. Calling Scene::Awake is left to the caller.
    context.RunDeferred();
    return context.roots;
}

SceneLoader::Json SceneLoader::ParseText(std::string_view text, std::string_view file) {
    // The loader, the copier and the messages walk the tree recursively: a deeper file is refused
    // while it is parsed, long before the stack could run out.
    const Json::parser_callback_t limitDepth = [file](int depth, Json::parse_event_t, const Json&) {
        // A depth equal to the limit is still allowed. Returning true keeps the parsed value in
        // the tree.
        if (depth > maxNesting) {
            throw SceneLoadError(std::string(file) + ": nested more than " + std::to_string(maxNesting) +
                                 " levels deep");
        }
        return true;
    };
    try {
        return Json::parse(text, limitDepth);
    } catch (const Json::exception& error) {
        // Syntax errors, and numbers too large for a double (an out_of_range error, not a parse_error).
        throw SceneLoadError(std::string(file) + ": not valid JSON: " + error.what());
    }
}

SceneLoader::Json SceneLoader::ParseFile(std::string_view relativePath) {
    // The path also serves as the file name in error messages.
    return ParseText(AssetDatabase::ReadFile(relativePath), relativePath);
}

void SceneLoader::SetLayerResolver(std::function<int(std::string_view)> resolver) {
    // Replaces any earlier resolver for every later load, as the whole program shares one.
    LayerResolver() = std::move(resolver);
}

}  // namespace Engine
