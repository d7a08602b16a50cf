#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class TypeInfo;

// A set of objects loaded together. A scene that is not running (a prefab's) holds templates:
// its objects never get hooks.
class Scene {
public:
    explicit Scene(std::string name, bool running = true);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] bool IsRunning() const { return running_; }

    // Creates an empty object; `transformType` picks a Transform subclass (RectTransform).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr, const TypeInfo* transformType = nullptr);
    [[nodiscard]] std::vector<GameObject*> RootObjects() const;
    [[nodiscard]] GameObject* Find(std::string_view name) const;
    // Object at a path of names from a root ("Canvas/MainMenu").
    [[nodiscard]] GameObject* FindPath(std::string_view path) const;
    [[nodiscard]] std::size_t ObjectCount() const;

    template <typename T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Deep copy of `original` (from any scene) into this one, under `parent`; hooks run afterwards
    // for the parts that are active in the hierarchy.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

    // Creation and enable hooks for everything active that has not had them (after a load).
    void Awake();
    // Moves a root object and its hierarchy into another scene.
    void MoveTo(GameObject& root, Scene& target);
    // Destroys every object (scene unload, shutdown).
    void DestroyAll();

    // Internal: objects remove themselves when destroyed.
    std::unique_ptr<GameObject> Take(GameObject& object);
    void Adopt(std::unique_ptr<GameObject> object);

private:
    std::string name_;
    bool running_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; hierarchy lives in Transform
};

}  // namespace Engine

#include "engine/scene/SceneFinds.inl"
