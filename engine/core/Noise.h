#pragma once

namespace Engine {

// Smooth two-dimensional gradient noise, about 0..1 (may step slightly outside), 0.5 at integer points.
class Noise {
public:
    [[nodiscard]] static float Perlin(float x, float y);
};

}  // namespace Engine
