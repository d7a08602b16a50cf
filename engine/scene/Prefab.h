#pragma once

#include <memory>

#include "engine/scene/Asset.h"
#include "engine/scene/Scene.h"

namespace Engine {

class GameObject;

// A template hierarchy loaded from a prefab file; it lives outside every running scene.
class Prefab final : public Asset {
public:
    Prefab() : templates_(std::make_unique<Scene>("prefab", false)) {}
    [[nodiscard]] GameObject* Root() const { return root_; }
    [[nodiscard]] Scene& Templates() { return *templates_; }
    void SetRoot(GameObject* root) { root_ = root; }

private:
    std::unique_ptr<Scene> templates_;
    GameObject* root_ = nullptr;
};

}  // namespace Engine
