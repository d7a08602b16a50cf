/*
 * Enters the current runtime's physics world on enable and leaves it on disable or destruction; a
 * non-null body_ marks membership, so repeated calls do nothing.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

ENGINE_DEFINE_COMPONENT(Collider)

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Name("Collider");
}

Collider::~Collider() {
    Leave();
}

void Collider::OnEnable() {
    if (body_ != nullptr) return;
    world_ = PhysicsWorld::OfCurrentRuntime();
    body_ = world_->Add(*this);
}

void Collider::OnDisable() {
    Leave();
}

void Collider::Leave() {
    if (body_ == nullptr) return;
    world_->Remove(body_);
    body_ = nullptr;
    // Released last, since the world must outlive the removal of the body.
    world_.reset();
}

}  // namespace Engine
