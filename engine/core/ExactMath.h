#pragma once

namespace Engine {

// Sine, cosine and arcs that give the same bits on every platform the game runs on: made of only
// additions, multiplications, divisions and square roots, which IEEE 754 rounds the same everywhere,
// where each C library's sin or atan2 may differ in the last bit. The simulation uses these, so a
// run recorded in the browser replays natively to the same state, and the reverse. Accurate to
// within one float ulp; angles in radians.
class ExactMath {
public:
    static float Sin(float radians);
    static float Cos(float radians);
    static float Asin(float value);
    static float Atan2(float y, float x);
};

}  // namespace Engine
