#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectOwner.h"

namespace Engine {

class GameObject;
class Transform;
class TypeInfo;

// A set of objects loaded together. A scene that is not running (a prefab's) holds templates:
// its objects never get hooks.
class Scene final : public ObjectOwner {
public:
    explicit Scene(std::string name, bool running = true);
    ~Scene() override;

    [[nodiscard]] const std::string& name() const { return name_; }

    GameObject* CreateObject(std::string name, Transform* parent = nullptr,
                             const TypeInfo* transformType = nullptr) override;
    [[nodiscard]] std::vector<GameObject*> RootObjects() const override;
    [[nodiscard]] GameObject* Find(std::string_view name) const override;
    // Object at a path of names from a root ("Canvas/MainMenu").
    [[nodiscard]] GameObject* FindPath(std::string_view path) const;
    [[nodiscard]] std::size_t ObjectCount() const;

    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) override;

    // Creation and enable hooks for everything active that has not had them (after a load).
    void Awake();
    void MoveTo(GameObject& root, ObjectOwner& target) override;
    // Destroys every object (scene unload, shutdown).
    void DestroyAll();

    std::unique_ptr<GameObject> Take(GameObject& object) override;
    void Adopt(std::unique_ptr<GameObject> object) override;

private:
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; hierarchy lives in Transform
};

}  // namespace Engine
