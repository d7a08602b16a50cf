#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine {

class Transform;
class TypeInfo;

// What owns scene objects: a scene, running or holding a prefab's templates. The object model
// reaches an object's owner through this; the scene library's Scene is the kind there is.
class ObjectOwner {
public:
    virtual ~ObjectOwner() = default;
    ObjectOwner(const ObjectOwner&) = delete;
    ObjectOwner& operator=(const ObjectOwner&) = delete;

    // An owner that is not running (a prefab's) holds templates: its objects never get hooks.
    [[nodiscard]] bool IsRunning() const { return running_; }

    // Creates an empty object; `transformType` picks a Transform subclass (RectTransform).
    virtual GameObject* CreateObject(std::string name, Transform* parent = nullptr,
                                     const TypeInfo* transformType = nullptr) = 0;
    // Deep copy of `original` (from any owner) into this one, under `parent`; hooks run afterwards
    // for the parts that are active in the hierarchy.
    virtual GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) = 0;
    [[nodiscard]] virtual std::vector<GameObject*> RootObjects() const = 0;
    [[nodiscard]] virtual GameObject* Find(std::string_view name) const = 0;
    // Moves a root object and its hierarchy into another owner.
    virtual void MoveTo(GameObject& root, ObjectOwner& target) = 0;
    // Internal: objects leave their owner when destroyed, and join another when moved.
    virtual std::unique_ptr<GameObject> Take(GameObject& object) = 0;
    virtual void Adopt(std::unique_ptr<GameObject> object) = 0;

    template <typename T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : RootObjects()) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (GameObject* root : RootObjects()) {
            for (T* c : root->GetComponentsInChildren<T>(includeInactive)) found.push_back(c);
        }
        return found;
    }

protected:
    explicit ObjectOwner(bool running) : running_(running) {}

private:
    bool running_;
};

}  // namespace Engine
