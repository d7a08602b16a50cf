#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class Component;
class Scene;
class Transform;
class TypeInfo;

// A node of the scene: name, active flag, layer, a Transform (or RectTransform) and its components.
// Owned by its Scene; components are owned by their object.
class GameObject final : public Object {
public:
    // Creates an empty object in the active scene (under `parent` when given).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // First object of the active scenes with this name, active or not.
    static GameObject* Find(std::string_view name);

    [[nodiscard]] const std::string& name() const { return name_; }
    void name(std::string value) { name_ = std::move(value); }
    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const;
    void SetActive(bool active);
    [[nodiscard]] int layer() const { return layer_; }
    void layer(int value) { layer_ = value; }
    [[nodiscard]] Transform* transform() const { return transform_; }
    [[nodiscard]] Scene* scene() const { return scene_; }
    // "Root/Child/Leaf", for log lines.
    [[nodiscard]] std::string Path() const;

    template <typename T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    Component* AddComponent(const TypeInfo& type);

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
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    [[nodiscard]] T* GetComponentInParent() const;

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    friend class Runtime;
    friend class Lifecycle;
    GameObject(Scene* scene, std::string name);

    template <typename T>
    static T* Live(Component* c);
    // Pre-order walk of this object and its descendants.
    template <typename F>
    void Walk(bool includeInactive, F&& visit) const;

    std::string name_;
    bool activeSelf_ = true;
    int layer_ = 0;
    Scene* scene_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace Engine

#include "engine/core/GameObjectFinds.inl"
