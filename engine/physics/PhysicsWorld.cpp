/*
 * Answers sphere casts against a runtime's colliders by mirroring them into a Bullet collision
 * world. Add only records a collider; the next SyncTransforms compares its transform change count
 * and shape key with those last seen, then skips, moves, rebuilds or withdraws its Bullet object.
 * SphereCast checks its arguments, syncs, tests for an overlap at the start and only then sweeps.
 * Worlds are found through a registry of weak pointers keyed by runtime. Bullet keeps raw pointers
 * to the bodies, so a body has to leave the Bullet world before it is freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

// A collider's stand-in in the Bullet world.
struct PhysicsBody {
    // Not owned. Layer checks and hits read through it, so the body must be removed before the
    // collider dies.
    Collider* collider = nullptr;
    std::size_t index = 0;  // of its sync state
    // Declared before the object that points at it, so it is destroyed after that object.
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    // True just while Bullet holds the object; it also stays false when CreateShape returned no
    // shape.
    bool inWorld = false;
    bool misplaced = false;  // out of the world for a non-finite transform or shape
    // The scale baked into the shape, as the Bullet placement carries none; a different scale
    // means a rebuild.
    Vector3 scale{1, 1, 1};
};

namespace {

// Colliders never move by physics, so they are all static and never paired with each other.
constexpr int colliderGroup = btBroadphaseProxy::StaticFilter;
// All bits but the static one (-1 ^ 2 = -3), so colliders ignore each other while a query in
// Bullet's default group still passes.
constexpr int colliderMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;

btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Rotation and position only; the scale goes into the shape. The centre is scaled, rotated and
// then added to the translation: an unrotated object at (10, 0, 0) with scale 2 and centre (1, 0,
// 0) puts its body at (12, 0, 0).
btTransform BodyTransform(const Transform& transform, const Vector3& center, const Vector3& scale) {
    const Quaternion rotation = transform.rotation();
    const Vector3 origin = Vector3(transform.localToWorldMatrix()[3]) + rotation * (scale * center);
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(origin));
}

const PhysicsBody* BodyOf(const btCollisionObject* object) {
    return static_cast<const PhysicsBody*>(object->getUserPointer());
}

// Tests the bit of the collider's layer: layer 3 passes when the mask contains 8. The layer is
// read at query time, so changing it needs no sync.
bool OnMaskedLayer(const btBroadphaseProxy* proxy, int layerMask) {
    const PhysicsBody* body = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (body == nullptr) return false;
    const int layer = body->collider->gameObject()->layer();
    // A shift by a negative count or by the full width of the type is undefined, so such layers
    // match no mask.
    if (layer < 0 || layer >= LayerMask::layerCount) return false;
    return (static_cast<unsigned>(layerMask) & (1u << layer)) != 0;
}

// The deepest collider the query sphere already penetrates.
struct StartOverlapCallback : btCollisionWorld::ContactResultCallback {
    StartOverlapCallback(const btCollisionObject& querySphere, int mask)
        : query(&querySphere), layerMask(mask) {}

    // Filtering by layer here keeps a deeper overlap on an unmasked layer from displacing one that
    // counts.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) && OnMaskedLayer(proxy, layerMask);
    }

    btScalar addSingleResult(btManifoldPoint& contact, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override {
        const btScalar distance = contact.getDistance();
        // Negative distances are penetrations, so mere touching at 0 is ignored. Contacts at -0.1,
        // 0.02 and -0.3 leave the one at -0.3; on a tie the earlier contact stays.
        if (distance >= 0 || (met != nullptr && distance >= depth)) return 0;
        // Bullet's normal points from B towards A; report it on the collider, facing the sphere.
        const bool queryIsFirst = first->getCollisionObject() == query;
        // Bullet may pass the query sphere as either object. When it comes second the collider is
        // A, so the normal is negated and the point is taken from A instead of B.
        met = queryIsFirst ? second->getCollisionObject() : first->getCollisionObject();
        depth = distance;
        normal = queryIsFirst ? contact.m_normalWorldOnB : -contact.m_normalWorldOnB;
        point = queryIsFirst ? contact.getPositionWorldOnB() : contact.getPositionWorldOnA();
        return 0;
    }

    const btCollisionObject* query;
    int layerMask;
    const btCollisionObject* met = nullptr;
    btScalar depth = 0;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
};

// Keeps the nearest hit among the masked layers. Colliders on other layers are dropped before they
// are tested, so one standing in front cannot hide a hit behind it.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, int mask)
        : ClosestConvexResultCallback(from, to), layerMask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestConvexResultCallback::needsCollision(proxy) && OnMaskedLayer(proxy, layerMask);
    }

    int layerMask;
};

// The runtime is only compared by address, never dereferenced, and may be null. The weak pointer
// leaves the world's lifetime to its holders.
struct RuntimeWorld {
    const Runtime* runtime;
    std::weak_ptr<PhysicsWorld> world;
};

std::vector<RuntimeWorld>& Registry() {
    static std::vector<RuntimeWorld> registry;
    return registry;
}

// Null stands for having no current runtime and works as a registry key of its own.
const Runtime* CurrentRuntime() {
    return Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
}

// Bitwise, so a NaN field does not look changed on every query and the check needs no float branches.
// Field by field, as the key has padding where pointers are 32 bits; the vectors bit for bit.
bool SameShape(const ColliderShapeKey& a, const ColliderShapeKey& b) {
    // 0.0 and -0.0 count as different here, which costs a rebuild but does no harm.
    return std::memcmp(&a.center, &b.center, sizeof(Vector3)) == 0 &&
           std::memcmp(&a.extent, &b.extent, sizeof(Vector3)) == 0 && a.source == b.source &&
           a.revision == b.revision;
}

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The rotation is already a matrix at this point, so a NaN in the quaternion shows up in the basis
// rows.
bool IsFinite(const btTransform& t) {
    const btMatrix3x3& basis = t.getBasis();
    return IsFinite(FromBullet(t.getOrigin())) && IsFinite(FromBullet(basis[0])) &&
           IsFinite(FromBullet(basis[1])) && IsFinite(FromBullet(basis[2]));
}

// Called once a hit is certain, as it overwrites the whole result; a miss must leave the caller's
// hit as it was.
void FillHit(RaycastHit& hit, const PhysicsBody& body, float distance, const Vector3& point,
             const Vector3& normal) {
    hit.distance = distance;
    hit.point = point;
    hit.normal = normal;
    hit.collider = body.collider;
    hit.transform = body.collider->transform();
}

}  // namespace

// What a body was last synced from, kept densely so the check before each query stays cheap.
struct SyncState {
    const Collider* collider = nullptr;
    const Transform* transform = nullptr;
    // Held by pointer so its address survives the vector growing or swapping entries: Bullet's
    // user pointer and the caller of Add both keep that address.
    std::unique_ptr<PhysicsBody> body;
    // False until the first sync, which then builds the shape whatever the key and change count
    // hold.
    bool synced = false;
    std::uint64_t transformChanges = 0;
    ColliderShapeKey key;
};

struct PhysicsWorld::Impl {
    // Bullet's pools are sized for a dynamics world (4,096 contact manifolds and algorithms, megabytes
    // written through at start-up); queries alone use a handful, and a full pool falls back to the heap.
    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 64;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
        return info;
    }

    Impl() {
        // Colliders are never paired with each other, so moving one needs no pair search.
        broadphase.m_deferedcollide = true;
        // The tube streams past without pause: leaves stretched along the motion are re-sorted less often.
        broadphase.setVelocityPrediction(2);
    }

    // The dispatcher takes the configuration's address and the world takes all three, so this
    // order of declaration matters for both construction and destruction.
    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<SyncState> states;
    bool badQueryLogged = false;

    void Sync(SyncState& state);
    void Reshape(PhysicsBody& body, const btTransform& placement, const Vector3& scale);
    void Misplace(PhysicsBody& body);
    void Unlink(PhysicsBody& body);
    [[nodiscard]] float ReachLimit(const Vector3& origin, float radius) const;
    [[nodiscard]] bool AcceptsQuery(const Vector3& origin, float radius, const Vector3& direction,
                                    float maxDistance);
    [[nodiscard]] bool OverlapAtStart(const btSphereShape& sphere, const Vector3& origin, int layerMask,
                                      RaycastHit& hit);
    [[nodiscard]] bool Sweep(const btSphereShape& sphere, const Vector3& origin, const Vector3& direction,
                             float reach, int layerMask, RaycastHit& hit);
};

// Picks the cheapest update that suffices: nothing when neither the change count nor the key
// differs, a new placement when the object only moved or turned, and a new shape when its key or
// scale changed.
void PhysicsWorld::Impl::Sync(SyncState& state) {
    const std::uint64_t transformChanges = state.transform->changeCount();
    const ColliderShapeKey key = state.collider->ShapeKey();
    const bool reshaped = !state.synced || !SameShape(key, state.key);
    if (!reshaped && transformChanges == state.transformChanges) return;

    // Recorded before the finiteness check, so a collider that fails it is not examined again
    // until its transform or shape changes.
    state.transformChanges = transformChanges;
    state.key = key;
    state.synced = true;
    PhysicsBody& body = *state.body;
    const Vector3 scale = state.transform->lossyScale();
    const btTransform placement = BodyTransform(*state.transform, key.center, scale);
    // A NaN would poison Bullet's tree for every query, not just this collider's.
    if (!IsFinite(scale) || !IsFinite(key.center) || !IsFinite(key.extent) || !IsFinite(placement)) {
        Misplace(body);
        return;
    }
    // A body coming back from being misplaced takes this path even with its old scale, because it
    // has to be added to the world again.
    if (reshaped || body.misplaced || scale != body.scale) {
        Reshape(body, placement, scale);
        return;
    }
    // Not misplaced, yet outside the world: CreateShape gave no shape. Moving it changes nothing;
    // a new key or scale tries again.
    if (!body.inWorld) return;
    body.object.setWorldTransform(placement);
    // Bullet finds candidates by their stored bounds, so without this refresh queries would look
    // for the collider at its old place.
    world.updateSingleAabb(&body.object);
}

void PhysicsWorld::Impl::Reshape(PhysicsBody& body, const btTransform& placement, const Vector3& scale) {
    // Comes first because assigning the new shape frees the old one, which the linked object still
    // points at.
    Unlink(body);
    body.misplaced = false;
    body.scale = scale;
    body.shape = body.collider->CreateShape(scale);
    if (!body.shape) return;
    body.object.setCollisionShape(body.shape.get());
    body.object.setWorldTransform(placement);
    // Needs the shape and the placement set beforehand, as Bullet computes the object's bounds
    // from them when it is added.
    world.addCollisionObject(&body.object, colliderGroup, colliderMask);
    body.inWorld = true;
}

void PhysicsWorld::Impl::Misplace(PhysicsBody& body) {
    Unlink(body);
    // Reports once per spell: the flag holds until Reshape clears it, so a transform that changes
    // every frame while staying non-finite logs a single error.
    if (body.misplaced) return;
    body.misplaced = true;
    Log::Error(
        "physics: the collider on '" + body.collider->gameObject()->Path() +
        "' has a non-finite position, rotation, scale or size; it collides with nothing until that is fixed");
}

// Does nothing for a body that is already out, so callers need not check first.
void PhysicsWorld::Impl::Unlink(PhysicsBody& body) {
    if (!body.inWorld) return;
    world.removeCollisionObject(&body.object);
    body.inWorld = false;
}

// Measures from the origin to the farthest corner of the bounds around all colliders, then adds
// the sphere's diameter and 1 to spare. With bounds from (-3, -4, 0) to (3, 4, 0), origin zero and
// radius 0.5, the limit is 5 + 1 + 1 = 7.
float PhysicsWorld::Impl::ReachLimit(const Vector3& origin, float radius) const {
    // An unbounded sweep only needs to get past the farthest collider; a shorter one keeps precision.
    btVector3 low;
    btVector3 high;
    broadphase.getBroadphaseAabb(low, high);
    const Vector3 farthest =
        glm::max(glm::abs(FromBullet(low) - origin), glm::abs(FromBullet(high) - origin));
    return glm::length(farthest) + 2 * radius + 1;
}

bool PhysicsWorld::Impl::AcceptsQuery(const Vector3& origin, float radius, const Vector3& direction,
                                      float maxDistance) {
    // An infinite distance passes, since the sweep is cut to the reach limit later; NaN is
    // refused.
    const bool valid = IsFinite(origin) && IsFinite(direction) && std::isfinite(radius) && radius >= 0 &&
                       !std::isnan(maxDistance) && maxDistance >= 0;
    if (!valid && !badQueryLogged) {
        badQueryLogged = true;
        Log::Error(
            "physics: SphereCast needs a finite origin and direction, a radius >= 0 and a max distance >= 0 "
            "(got radius " +
            std::to_string(radius) + ", max distance " + std::to_string(maxDistance) +
            "); such queries meet nothing");
    }
    return valid;
}

bool PhysicsWorld::Impl::OverlapAtStart(const btSphereShape& sphere, const Vector3& origin, int layerMask,
                                        RaycastHit& hit) {
    btCollisionObject query;
    // The cast only satisfies Bullet's non-const parameter. The query object stays on the stack
    // and is never added to the world, so later queries cannot meet it.
    query.setCollisionShape(const_cast<btSphereShape*>(&sphere));
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(origin)));
    StartOverlapCallback overlap(query, layerMask);
    world.contactTest(&query, overlap);
    if (overlap.met == nullptr) return false;
    FillHit(hit, *BodyOf(overlap.met), 0, FromBullet(overlap.point),
            glm::normalize(FromBullet(overlap.normal)));
    return true;
}

// Expects a unit direction and a finite reach, which SphereCast provides; otherwise the fraction
// would not turn into a distance.
bool PhysicsWorld::Impl::Sweep(const btSphereShape& sphere, const Vector3& origin, const Vector3& direction,
                               float reach, int layerMask, RaycastHit& hit) {
    const btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBullet(origin + direction * reach));
    SweepCallback sweep(from.getOrigin(), to.getOrigin(), layerMask);
    world.convexSweepTest(&sphere, from, to, sweep);
    if (!sweep.hasHit()) return false;
    // The fraction gives the sphere's centre at contact, and stepping one radius against the
    // normal gives the surface point. Reach 10 along +z from zero with fraction 0.4, radius 0.5
    // and normal -z gives distance 4 and a point at z = 4.5.
    const float distance = sweep.m_closestHitFraction * reach;
    const Vector3 normal = glm::normalize(FromBullet(sweep.m_hitNormalWorld));
    const Vector3 centre = origin + direction * distance;
    FillHit(hit, *BodyOf(sweep.m_hitCollisionObject), distance, centre - normal * sphere.getRadius(), normal);
    return true;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// The bodies are freed before the Bullet world because states is declared after it, so they are
// unlinked while both still exist.
PhysicsWorld::~PhysicsWorld() {
    for (SyncState& state : impl_->states) impl_->Unlink(*state.body);
}

std::shared_ptr<PhysicsWorld> PhysicsWorld::OfCurrentRuntime() {
    auto& registry = Registry();
    // Clearing dead entries first means a match below still has a world to lock.
    std::erase_if(registry, [](const RuntimeWorld& entry) { return entry.world.expired(); });
    const Runtime* runtime = CurrentRuntime();
    for (const RuntimeWorld& entry : registry) {
        if (entry.runtime == runtime) return entry.world.lock();
    }
    auto world = std::make_shared<PhysicsWorld>();
    registry.push_back({runtime, world});
    return world;
}

// The returned pointer does not keep the world alive; it is good only while some collider holds
// the world. Expired entries are passed over, not erased.
PhysicsWorld* PhysicsWorld::FindForCurrentRuntime() {
    const Runtime* runtime = CurrentRuntime();
    for (const RuntimeWorld& entry : Registry()) {
        if (entry.runtime == runtime) {
            if (auto world = entry.world.lock()) return world.get();
        }
    }
    return nullptr;
}

// The body enters the Bullet world at the next sync, not here. The transform pointer is kept from
// now on, so it must stay valid until Remove.
PhysicsBody* PhysicsWorld::Add(Collider& collider) {
    auto& states = impl_->states;
    auto body = std::make_unique<PhysicsBody>();
    body->collider = &collider;
    body->index = states.size();
    body->object.setUserPointer(body.get());
    SyncState& state = states.emplace_back();
    state.collider = &collider;
    state.transform = collider.transform();
    state.body = std::move(body);
    return state.body.get();
}

// Frees the body, so the caller's pointer is dead afterwards.
void PhysicsWorld::Remove(PhysicsBody* body) {
    auto& states = impl_->states;
    impl_->Unlink(*body);
    const std::size_t index = body->index;
    // The last state fills the gap, which avoids shifting the rest: removing index 0 of three
    // moves state 2 to 0 and updates its body's index. The order of the states is not kept.
    if (index + 1 != states.size()) {
        std::swap(states[index], states.back());
        states[index].body->index = index;
    }
    states.pop_back();
}

std::size_t PhysicsWorld::BodyCount() const {
    return impl_->states.size();
}

void PhysicsWorld::SyncTransforms() {
    for (SyncState& state : impl_->states) impl_->Sync(state);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              float maxDistance, RaycastHit& hit, int layerMask) {
    if (!impl_->AcceptsQuery(origin, radius, direction, maxDistance)) return false;
    SyncTransforms();
    // Counts linked objects only, so a world holding just misplaced or shapeless colliders also
    // ends here.
    if (impl_->world.getNumCollisionObjects() == 0) return false;

    const btSphereShape sphere(radius);
    // Bullet's sweep misses a start overlap when moving away or along it, so test the start first.
    if (impl_->OverlapAtStart(sphere, origin, layerMask, hit)) return true;
    const float length = glm::length(direction);
    // Without a direction or a distance there is nothing to sweep, but an overlap at the origin
    // has already been reported above.
    if (length == 0 || maxDistance == 0) return false;
    // Turns an infinite distance into a finite one; otherwise the sweep's end point would not be
    // finite.
    const float reach = std::min(maxDistance, impl_->ReachLimit(origin, radius));
    return impl_->Sweep(sphere, origin, direction / length, reach, layerMask, hit);
}

}  // namespace Engine
