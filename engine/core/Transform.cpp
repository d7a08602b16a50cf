/*
 * Stores a local position, rotation and scale and derives the world placement from the chain of
 * parents. Setters, world-space ones included, end up writing local values and calling MarkDirty,
 * which flags this transform and its descendants; localToWorldMatrix then rebuilds a flagged
 * matrix when it is next read. World rotation and scale skip that cache and walk up the parents
 * instead. Any new code that changes a local value or parent_ must also reach MarkDirty, or stale
 * matrices survive. SetParent joins this to scene ownership and to activation.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ExactMath.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOwner.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

namespace {

float Wrap360(float degrees) {
    // fmod keeps the sign of its input: 725 gives 5, while -90 stays -90 and needs the shift to
    // 270.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // fmod of a tiny negative gives 360 after the shift; keep the range half-open.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// glm::angleAxis with the sine and cosine that give the same bits on every platform.
Quaternion AngleAxis(float radians, const Vector3& axis) {
    // A quaternion holds half the turn angle, w first. The axis must have unit length for the
    // result to be a pure rotation.
    const float half = radians * 0.5f;
    const float s = ExactMath::Sin(half);
    return {ExactMath::Cos(half), axis.x * s, axis.y * s, axis.z * s};
}

// Gives the zero vector for input too short to have a direction; LookRotation tests for that
// result.
Vector3 SafeNormalize(const Vector3& v) {
    const float length = glm::length(v);
    return length > 1e-12f ? v / length : Vector3(0);
}

}  // namespace

ENGINE_DEFINE_COMPONENT(Transform)

void Transform::Describe(TypeBuilder<Transform>& type) {
    // Rotation is exposed as Euler degrees, and world values are left out because they follow from
    // the parent.
    type.Name("Transform")
        .Property("localPosition", &Transform::localPosition, &Transform::localPosition)
        .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::localEulerAngles)
        .Property("localScale", &Transform::localScale, &Transform::localScale);
}

void Transform::localPosition(const Vector3& value) {
    localPosition_ = value;
    MarkDirty();
}

void Transform::localRotation(const Quaternion& value) {
    // Normalizing here stops rounding drift from building up over repeated turns.
    localRotation_ = glm::normalize(value);
    MarkDirty();
}

void Transform::localScale(const Vector3& value) {
    localScale_ = value;
    MarkDirty();
}

Vector3 Transform::localEulerAngles() const {
    return ToEuler(localRotation_);
}

void Transform::localEulerAngles(const Vector3& degrees) {
    localRotation(FromEuler(degrees));
}

Vector3 Transform::position() const {
    return Vector3(localToWorldMatrix()[3]);
}

void Transform::position(const Vector3& value) {
    // The parent's inverse matrix brings the world point into the space localPosition_ is measured
    // in.
    localPosition(parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(value, 1.0f)) : value);
}

Quaternion Transform::rotation() const {
    // Built from the rotations alone, since the world matrix also carries scale.
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::rotation(const Quaternion& value) {
    localRotation(parent_ ? glm::inverse(parent_->rotation()) * value : value);
}

Vector3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}

void Transform::eulerAngles(const Vector3& degrees) {
    rotation(FromEuler(degrees));
}

Vector3 Transform::lossyScale() const {
    // A per-axis product that ignores rotation, so it is only approximate when a rotated child
    // sits under a non-uniformly scaled parent.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Read right to left: scale, then rotate, then translate. The recursive parent call
        // refreshes stale ancestors first.
        Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1.0f), localScale_);
        localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return localToWorld_;
}

Matrix4 Transform::worldToLocalMatrix() const {
    // Inverted anew on each call. It needs a nonzero scale on each axis up the chain, as a
    // flattened matrix has no inverse.
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return Vector3(localToWorldMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return Vector3(worldToLocalMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
    return rotation() * direction;
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    if (relativeTo == Space::World) {
        position(position() + delta);
    } else {
        // Self space turns the delta by the world rotation but leaves its length unscaled.
        position(position() + TransformDirection(delta));
    }
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion turn = FromEuler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        localRotation(localRotation_ * turn);
    } else {
        rotation(turn * rotation());
    }
}

void Transform::LookAt(const Vector3& target, const Vector3& upHint) {
    const Vector3 forward = target - position();
    if (glm::length(forward) < 1e-12f) return;
    rotation(LookRotation(forward, upHint));
}

Quaternion Transform::LookRotation(const Vector3& forward, const Vector3& upHint) {
    const Vector3 f = SafeNormalize(forward);
    if (glm::length(f) == 0.0f) return Quaternion(1, 0, 0, 0);
    Vector3 up = SafeNormalize(upHint);
    // A zero hint, or one along the forward axis, cannot fix the roll: take the world axis least
    // aligned with forward instead.
    if (glm::length(up) == 0.0f || std::abs(glm::dot(up, f)) > 0.9999f) {
        const Vector3 candidates[] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
        // For forward (0, 1, 0) the dot products are 1, 0 and 0; the first smallest wins, so up
        // becomes (0, 0, 1).
        up = *std::min_element(std::begin(candidates), std::end(candidates),
                               [&](const Vector3& a, const Vector3& b) {
                                   return std::abs(glm::dot(a, f)) < std::abs(glm::dot(b, f));
                               });
    }
    // The cross product of non-perpendicular unit vectors is shorter than 1, hence the normalize.
    // trueUp needs none, as f and right are perpendicular units.
    const Vector3 right = glm::normalize(glm::cross(up, f));
    const Vector3 trueUp = glm::cross(f, right);
    glm::mat3 basis(right, trueUp, f);
    return glm::normalize(glm::quat_cast(basis));
}

Vector3 Transform::ToEuler(const Quaternion& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Row r, column c of the matrix Ry * Rx * Rz; glm stores columns, so m[c][r].
    auto at = [&](int r, int c) { return m[c][r]; };
    // Element (1, 2) is minus the sine of x. Rounding can push it just past 1, outside the domain
    // of arcsine, so it is clamped.
    const float sinX = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = ExactMath::Asin(sinX);
    float y = 0;
    float z = 0;
    // x comes out within 90 degrees of zero, so angles may read back in another form: (100, 0, 0)
    // returns as (80, 180, 180), the same rotation. Close to 90 degrees the cosine of x nearly
    // vanishes from these elements and y and z can't be told apart.
    if (std::abs(sinX) < 0.99999f) {
        y = ExactMath::Atan2(at(0, 2), at(2, 2));
        z = ExactMath::Atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: the roll folds into the yaw.
        y = ExactMath::Atan2(-at(2, 0), at(0, 0));
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion Transform::FromEuler(const Vector3& degrees) {
    const Quaternion qx = AngleAxis(glm::radians(degrees.x), Vector3(1, 0, 0));
    const Quaternion qy = AngleAxis(glm::radians(degrees.y), Vector3(0, 1, 0));
    const Quaternion qz = AngleAxis(glm::radians(degrees.z), Vector3(0, 0, 1));
    // Applies z first, then x, then y. ToEuler assumes this order, so change both together.
    return glm::normalize(qy * qx * qz);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make the walks up the parents and the recursion in MarkDirty endless.
    if (parent != nullptr && (parent == this || parent->IsChildOf(this))) {
        Log::Error("cannot parent '" + gameObject()->Path() + "' under its own descendant '" +
                   parent->gameObject()->Path() + "'");
        return;
    }
    // Read before detaching, while the old parent chain still defines the world values.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = gameObject()->activeInHierarchy();

    // Detaching comes first because MoveTo takes a root object.
    DetachFromParent();
    if (parent != nullptr && parent->gameObject()->scene() != gameObject()->scene()) {
        gameObject()->scene()->MoveTo(*gameObject(), *parent->gameObject()->scene());
    }
    AttachTo(parent);

    if (worldPositionStays) {
        position(worldPosition);
        rotation(worldRotation);
        const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1);
        // Divides out the parent's scale: a world scale of 6 under a parent of 2 becomes 3
        // locally. On an axis where the parent is 0, the world value is kept as the local one.
        localScale(Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                           parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
    }
    // AttachTo does not mark anything, so this covers the case where local values are kept and the
    // world placement changes.
    MarkDirty();

    GameObject& go = *gameObject();
    Lifecycle::RefreshActive(go);
    // Hooks run only in a running scene, and only if the new parent changed whether the object is
    // active.
    if (go.scene()->IsRunning() && wasActive != go.activeInHierarchy()) {
        if (go.activeInHierarchy()) {
            Lifecycle::Activate(go);
        } else {
            Lifecycle::Deactivate(go);
        }
    }
}

void Transform::AttachTo(Transform* parent) {
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
}

void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
    MarkDirty();
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // Clamped after the erase, so the index counts the remaining siblings: moving A to 2 in A, B,
    // C gives B, C, A. Negative values go first, large ones last.
    const auto clamped = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            // The first live child with the name is followed without backtracking, even if a later
            // namesake holds the rest of the path. An empty path returns this transform.
            if (!child->IsDestroyed() && child->gameObject()->name() == step) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

void Transform::MarkDirty() {
    dirty_ = true;
    // One SetParent call can raise the count several times, so compare it for difference, not for
    // the number of edits.
    ++changeCount_;
    OnTransformChanged();
    // Children already flagged are still visited, as their counts and change hooks must follow
    // too.
    for (Transform* child : children_) child->MarkDirty();
}

}  // namespace Engine
