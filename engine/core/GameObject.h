#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class Component;
class ObjectOwner;
class Transform;
class TypeInfo;

// A node of the scene: name, active flag, layer, a Transform (or RectTransform) and its components.
// Owned by its scene; components are owned by their object.
class GameObject final : public Object {
public:
    // Creates an empty object in the active scene (under `parent` when given).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // First object of the active scenes with this name, active or not.
    static GameObject* Find(std::string_view name);

    [[nodiscard]] const std::string& name() const { return name_; }
    void name(std::string value) { name_ = std::move(value); }
    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    [[nodiscard]] int layer() const { return layer_; }
    void layer(int value) { layer_ = value; }
    [[nodiscard]] Transform* transform() const { return transform_; }
    [[nodiscard]] ObjectOwner* scene() const { return scene_; }
    // "Root/Child/Leaf", for log lines.
    [[nodiscard]] std::string Path() const;

    template <typename T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    Component* AddComponent(const TypeInfo& type);
    // Attaches a made component without running hooks (loading, copying); returns it.
    Component* Attach(std::unique_ptr<Component> component);

    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = Live<T>(c.get())) return typed;
        }
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* typed = Live<T>(c.get())) found.push_back(typed);
        }
        return found;
    }
    // Depth-first in hierarchy order, this object first.
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        Walk(includeInactive, [&](const GameObject& go) {
            for (T* c : go.GetComponents<T>()) found.push_back(c);
            return true;
        });
        return found;
    }
    template <typename T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const GameObject* go = this; go != nullptr; go = go->ParentObject()) {
            if (T* c = go->GetComponent<T>()) return c;
        }
        return nullptr;
    }

    [[nodiscard]] GameObject* ParentObject() const;
    [[nodiscard]] std::size_t ChildCount() const;
    [[nodiscard]] GameObject* ChildAt(std::size_t index) const;

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    friend class Runtime;
    friend class Lifecycle;
    GameObject(ObjectOwner* scene, std::string name);

    static bool IsLive(const Component* component);
    template <typename T>
    static T* Live(Component* c) {
        return IsLive(c) ? dynamic_cast<T*>(c) : nullptr;
    }
    // Pre-order walk; `visit` returns false to stop. Returns false once stopped.
    template <typename F>
    bool Walk(bool includeInactive, F&& visit) const {
        if (IsDestroyed() || (!includeInactive && !activeInHierarchy_)) return true;
        if (!visit(*this)) return false;
        for (std::size_t i = 0; i < ChildCount(); ++i) {
            if (!ChildAt(i)->Walk(includeInactive, visit)) return false;
        }
        return true;
    }

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // cached; refreshed on SetActive and SetParent
    int layer_ = 0;
    ObjectOwner* scene_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace Engine
