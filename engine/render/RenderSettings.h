#pragma once

#include "engine/core/Color.h"

namespace Engine {

enum class FogMode { Linear };

// Scene-wide render state read by every fogged shader: linear fog by view depth.
class RenderSettings {
public:
    [[nodiscard]] static bool fog();
    static void fog(bool enabled);
    [[nodiscard]] static FogMode fogMode();
    static void fogMode(FogMode mode);
    [[nodiscard]] static Color fogColor();
    static void fogColor(const Color& color);
    [[nodiscard]] static float fogStartDistance();
    static void fogStartDistance(float distance);
    [[nodiscard]] static float fogEndDistance();
    static void fogEndDistance(float distance);
    // Back to the defaults (no fog), between tests and scenes.
    static void Reset();
};

}  // namespace Engine
