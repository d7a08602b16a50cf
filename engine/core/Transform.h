#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

enum class Space { Self, World };

// Position, rotation and scale of an object, and its place in the hierarchy. Left-handed frame
// (+X right, +Y up, +Z forward); Euler angles in degrees applied Z, then X, then Y.
class Transform : public Component {
    ENGINE_COMPONENT(Transform)
public:
    static void Describe(TypeBuilder<Transform>& type);

    [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
    void localPosition(const Vector3& value);
    [[nodiscard]] Quaternion localRotation() const { return localRotation_; }
    void localRotation(const Quaternion& value);
    [[nodiscard]] Vector3 localScale() const { return localScale_; }
    void localScale(const Vector3& value);
    [[nodiscard]] Vector3 localEulerAngles() const;
    void localEulerAngles(const Vector3& degrees);

    [[nodiscard]] Vector3 position() const;
    void position(const Vector3& value);
    [[nodiscard]] Quaternion rotation() const;
    void rotation(const Quaternion& value);
    [[nodiscard]] Vector3 eulerAngles() const;
    void eulerAngles(const Vector3& degrees);
    [[nodiscard]] Vector3 lossyScale() const;

    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3(1, 0, 0); }

    [[nodiscard]] const Matrix4& localToWorldMatrix() const;
    // Grows with every change to this transform or an ancestor; readers that cache world state compare it.
    [[nodiscard]] std::uint64_t changeCount() const { return changeCount_; }
    [[nodiscard]] Matrix4 worldToLocalMatrix() const;
    [[nodiscard]] Vector3 TransformPoint(const Vector3& point) const;
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& point) const;
    [[nodiscard]] Vector3 TransformDirection(const Vector3& direction) const;

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    // Turns +Z towards `target`; a zero or parallel up hint falls back to another axis, never NaN.
    void LookAt(const Vector3& target, const Vector3& upHint = Vector3(0, 1, 0));

    [[nodiscard]] Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform* GetChild(int index) const {
        return children_.at(static_cast<std::size_t>(index));
    }
    [[nodiscard]] const std::vector<Transform*>& Children() const { return children_; }
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Child by path of names ("Panel/NormalScreen"); null when any step is missing.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] Transform* root() const;
    [[nodiscard]] bool IsChildOf(const Transform* ancestor) const;

    // Euler angles (degrees, each in [0, 360)) of a rotation, in the Z-X-Y convention.
    static Vector3 ToEuler(const Quaternion& rotation);
    static Quaternion FromEuler(const Vector3& degrees);
    // Rotation whose +Z is `forward`; the up hint is replaced when degenerate.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upHint = Vector3(0, 1, 0));

protected:
    // Called after any change to this transform or an ancestor (RectTransform layout, physics sync).
    virtual void OnTransformChanged() {}

private:
    friend class Scene;
    friend class Lifecycle;
    void MarkDirty();
    void AttachTo(Transform* parent);
    void DetachFromParent();

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4 localToWorld_{1.0f};
    mutable bool dirty_ = true;
    std::uint64_t changeCount_ = 0;
};

}  // namespace Engine
