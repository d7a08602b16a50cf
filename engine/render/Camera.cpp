/*
 * Tracks enabled cameras and converts world points to view, viewport and screen space. The enable
 * and disable hooks maintain a shared list, from which main and allCameras choose by depth. Points
 * pass through worldToCameraMatrix and projectionMatrix, which are recomputed from the transform,
 * fields and screen size on each call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ColorCodec.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Screen.h"

namespace Engine {
namespace {
ActiveList<Camera>& Cameras() {
    static ActiveList<Camera> list;
    return list;
}
}  // namespace

ENGINE_DEFINE_COMPONENT(Camera)

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Name("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("depth", &Camera::depth);
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* camera : Cameras().Items()) {
        // The strict comparison keeps the earlier camera when depths are equal.
        if (!best || camera->depth < best->depth) best = camera;
    }
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    // Sorts a copy, so the shared list keeps its enabling order; the stable sort preserves that
    // order among equal depths.
    std::vector<Camera*> cameras = Cameras().Items();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Matrix4 Camera::worldToCameraMatrix() const {
    // Leaves out the transform's scale, so a scaled object does not distort the view.
    const Matrix4 cameraToWorld =
        glm::translate(Matrix4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    return glm::inverse(cameraToWorld);
}

Matrix4 Camera::projectionMatrix() const {
    // Left-handed, to match a view along +Z, with clip depth from -1 to 1.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = projectionMatrix() * view;
    // Here w equals the view-space z, which is zero in the camera's own plane; the tiny substitute
    // avoids dividing by it. Behind the camera w is negative and x and y come out mirrored, so
    // check that the returned z is positive before using them.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

float Camera::RollDegrees() const {
    const Vector3 up = transform()->rotation() * Vector3(0, 1, 0);
    // A 30 degree turn about +Z moves up to (-0.5, 0.866), and atan2(0.5, 0.866) gives 30 back.
    return glm::degrees(std::atan2(-up.x, up.y));
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

// Keeps a dangling pointer out of the list if the camera is destroyed while still in it; removing
// an absent one does nothing.
Camera::~Camera() {
    Cameras().Remove(this);
}

void Camera::OnEnable() {
    Cameras().Add(this);
}

void Camera::OnDisable() {
    Cameras().Remove(this);
}

}  // namespace Engine
