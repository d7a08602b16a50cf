#pragma once

namespace Engine {

class GameObject;
class Scene;
class Transform;

// Deep copy of a hierarchy into a scene without running hooks: names, active flags, layers, local
// transforms and every described field; references inside the copied hierarchy are remapped.
class HierarchyCopier {
public:
    static GameObject* Copy(const GameObject& original, Scene& scene, Transform* parent);
};

}  // namespace Engine
