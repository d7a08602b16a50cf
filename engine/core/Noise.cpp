/*
 * Computes gradient noise on a square lattice. A point is split into its cell and the offset
 * inside it, the cell's four corners are hashed to gradients, and the gradients' dot products with
 * the offsets are blended along x and then y. There is no state or seed, so the same point gives
 * the same value.
 */
#include "engine/core/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace Engine {

namespace {

// Ken Perlin's reference shuffle of 0..255.
constexpr std::array<std::uint8_t, 256> permutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The square root of 1/2: it gives the diagonal gradients length 1 like the axis ones, and also
// scales the final result.
constexpr float diagonal = 0.70710678f;

int Hash(int x, int y) {
    // Looking x up before adding y keeps the two from being interchangeable. The masks also wrap
    // the right and top neighbours, so index 256 becomes 0.
    return permutation[(permutation[x & 255] + y) & 255];
}

// One of eight unit gradients dotted with the offset from its lattice point.
float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x;
        case 1:
            return -x;
        case 2:
            return y;
        case 3:
            return -y;
        case 4:
            return diagonal * (x + y);
        case 5:
            return diagonal * (-x + y);
        case 6:
            return diagonal * (x - y);
        default:
            return diagonal * (-x - y);
    }
}

// 6t^5 - 15t^4 + 10t^3: flat first and second derivatives at the lattice, so no creases.
float Fade(float t) {
    // Maps 0 to 0 and 1 to 1; halfway, 0.125 * (0.5 * -12 + 10) gives 0.5.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Lerp(float a, float b, float t) {
    return a + t * (b - a);
}

// The lattice repeats every 256 cells; fmod keeps huge coordinates out of integer overflow.
int LatticeIndex(float cell) {
    // The mask also brings negative cells into range: -1 stays -1 after fmod and becomes 255, the
    // left neighbour of cell 0.
    return static_cast<int>(std::fmod(cell, 256.0f)) & 255;
}

}  // namespace

float Noise::Perlin(float x, float y) {
    // NaN and infinity lie in no cell and can't be converted to int, so they get the middle value.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float cellX = std::floor(x);
    const float cellY = std::floor(y);
    const int ix = LatticeIndex(cellX);
    const int iy = LatticeIndex(cellY);
    const float fx = x - cellX;
    const float fy = y - cellY;
    const float u = Fade(fx);
    const float v = Fade(fy);
    // Each corner takes the offset from itself, hence the minus 1 on the far sides. At an integer
    // point u and v are 0, so only the near corner counts, and its zero offset gives 0.
    const float bottom = Lerp(Gradient(Hash(ix, iy), fx, fy), Gradient(Hash(ix + 1, iy), fx - 1.0f, fy), u);
    const float top = Lerp(Gradient(Hash(ix, iy + 1), fx, fy - 1.0f),
                           Gradient(Hash(ix + 1, iy + 1), fx - 1.0f, fy - 1.0f), u);
    // Unit gradients keep 2D noise within +-sqrt(1/2); scale that onto 0..1.
    return 0.5f + diagonal * Lerp(bottom, top, v);
}

}  // namespace Engine
