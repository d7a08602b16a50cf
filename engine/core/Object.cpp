/*
 * Gives each object its identity and the liveness block that outlives it, and sends destruction
 * and copying on to the code that does them. Destroy picks the Lifecycle call by dynamic type,
 * while Instantiate picks the owner that receives the copy. The id and live counters are atomic
 * and shared by all objects.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOwner.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneHost.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {
std::atomic<std::uint64_t> lastInstanceId{0};
std::atomic<std::size_t> liveObjects{0};
}  // namespace

Object::Object() : instanceId_(++lastInstanceId), liveness_(std::make_shared<ObjectLiveness>()) {
    liveness_->target = this;
    liveObjects.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object() {
    // Refs may still hold the block after the object's memory is gone, so the pointer is cleared
    // along with the flag.
    liveness_->alive = false;
    liveness_->target = nullptr;
    liveObjects.fetch_sub(1, std::memory_order_relaxed);
}

std::size_t Object::LiveCount() {
    return liveObjects.load(std::memory_order_relaxed);
}

void Object::Destroy(Object* object) {
    // A repeated Destroy stops here, so the hooks don't run twice.
    if (object == nullptr || object->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        Lifecycle::DestroyObject(*go);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        // A Transform is a Component too, so it has to be caught before the general case.
        if (dynamic_cast<Transform*>(component) != nullptr) {
            Log::Warning("destroying the Transform of '" + component->gameObject()->Path() +
                         "' is not allowed; destroy the object instead");
            return;
        }
        Lifecycle::DestroyComponent(*component);
    }
}

GameObject* Object::Instantiate(const GameObject& original, Transform* parent) {
    ObjectOwner& scene =
        parent != nullptr ? *parent->gameObject()->scene() : Runtime::Current().Host().ActiveOwner();
    return scene.Instantiate(original, parent);
}

}  // namespace Engine
