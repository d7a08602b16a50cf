#pragma once

#include <array>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/EnumNames.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::array entries{
        EnumEntry<CameraClearFlags>{CameraClearFlags::SolidColor, "SolidColor"},
        EnumEntry<CameraClearFlags>{CameraClearFlags::Depth, "Depth"},
        EnumEntry<CameraClearFlags>{CameraClearFlags::Nothing, "Nothing"}};
};

// A perspective view looking along its transform's +Z. Cameras draw in order of depth.
class Camera final : public Component {
    ENGINE_COMPONENT(Camera)
public:
    static void Describe(TypeBuilder<Camera>& type);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0.0f;

    // The enabled camera with the lowest depth (the first enabled among equals); null when none.
    [[nodiscard]] static Camera* main();
    [[nodiscard]] static std::vector<Camera*> allCameras();

    // Width over height of the screen it draws to.
    [[nodiscard]] float aspect() const;
    [[nodiscard]] Matrix4 worldToCameraMatrix() const;
    [[nodiscard]] Matrix4 projectionMatrix() const;
    // Pixels from the bottom-left corner; z is the distance along the view direction.
    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
    // How far the view is rolled: the angle of the camera's up direction seen along the world's Z axis,
    // in degrees from world up.
    [[nodiscard]] float RollDegrees() const;
    [[nodiscard]] Vector3 WorldToViewportPoint(const Vector3& world) const;

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
