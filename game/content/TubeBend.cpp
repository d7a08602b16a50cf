/*
 * Computes the tube's sideways offset as a sum of sine products.
 */
#include "game/content/TubeBend.h"

#include "engine/core/ExactMath.h"

namespace Halvex::Spiralrun {

Engine::Vector3 TubeBend::Offset(float z, float zOffset, float bend, float bendFreq) {
    const float t = bendFreq * 0.01f * (zOffset + z);
    const float a = Engine::ExactMath::Sin(t);
    const float b = Engine::ExactMath::Sin(0.57f * t);
    const float c = Engine::ExactMath::Sin(1.77f * t);
    const float d = Engine::ExactMath::Sin(0.31f * t);
    // The constant 1 shifts the curve: with bend 10 and t = 0 the result is {10, 0, 0}.
    const float x = bend * (1.0f + a * b * c - a * b + d);
    const float y = bend * (b * c - a * d);
    return {x, y, 0.0f};
}

}  // namespace Halvex::Spiralrun
