#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class GameObject;
class Transform;

// Shared between an object and every Ref to it: the Ref reads `alive` to know the target is gone.
struct ObjectLiveness {
    class Object* target = nullptr;
    bool alive = true;
};

// Base of scene objects and components: identity, a name and the liveness block Refs watch.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] std::uint64_t InstanceId() const { return instanceId_; }
    // Objects and components whose memory is still held, destroyed or not: what a leak would grow.
    [[nodiscard]] static std::size_t LiveCount();
    [[nodiscard]] bool IsDestroyed() const { return !liveness_->alive; }
    [[nodiscard]] const std::shared_ptr<ObjectLiveness>& Liveness() const { return liveness_; }

    // Marks the object gone for every query at once; hooks run now, memory goes at the end of the frame.
    static void Destroy(Object* object);
    static void Destroy(Object& object) { Destroy(&object); }
    // Deep copy of a hierarchy (see Scene::Instantiate); the copy lands in the active scene.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

protected:
    friend class Lifecycle;
    void MarkDestroyed() { liveness_->alive = false; }

private:
    std::uint64_t instanceId_;
    std::shared_ptr<ObjectLiveness> liveness_;
};

}  // namespace Engine
