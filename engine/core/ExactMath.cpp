#include "engine/core/ExactMath.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace Engine {

namespace {

constexpr double pi = 3.14159265358979311600e+00;
constexpr double halfPi = 1.57079632679489655800e+00;
// pi/2 split so that k * halfPiHigh is exact for every k below 2^20: the reduction keeps its bits.
constexpr double halfPiHigh = 1.57079632673412561417e+00;
constexpr double halfPiLow = 6.07710050650619224932e-11;
constexpr double twoOverPi = 6.36619772367581382433e-01;

// Taylor series on [-pi/4, pi/4], where the first term left out is below 1e-16.
double SinNear(double r) {
    const double r2 = r * r;
    double sum = -1.0 / 1307674368000.0;
    for (const double term : {1.0 / 6227020800.0, -1.0 / 39916800.0, 1.0 / 362880.0, -1.0 / 5040.0,
                              1.0 / 120.0, -1.0 / 6.0, 1.0}) {
        sum = sum * r2 + term;
    }
    return sum * r;
}

double CosNear(double r) {
    const double r2 = r * r;
    double sum = 1.0 / 20922789888000.0;
    for (const double term : {-1.0 / 87178291200.0, 1.0 / 479001600.0, -1.0 / 3628800.0, 1.0 / 40320.0,
                              -1.0 / 720.0, 1.0 / 24.0, -1.0 / 2.0, 1.0}) {
        sum = sum * r2 + term;
    }
    return sum;
}

// The sine of x (cosine with `quarterTurns` 1): x less the nearest multiple k of pi/2, then the
// series of the quadrant.
float Trig(float radians, int quarterTurns) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    const double x = radians;
    const double k = std::nearbyint(x * twoOverPi);
    const double r = (x - k * halfPiHigh) - k * halfPiLow;
    switch ((static_cast<long long>(k) + quarterTurns) & 3) {
        case 0:
            return static_cast<float>(SinNear(r));
        case 1:
            return static_cast<float>(CosNear(r));
        case 2:
            return static_cast<float>(-SinNear(r));
        default:
            return static_cast<float>(-CosNear(r));
    }
}

// atan(z) for 0 <= z <= 1: two halvings of the angle (tan(a/2) = z / (1 + sqrt(1 + z^2))) bring z
// below tan(pi/16), where the series' first term left out is below 1e-19.
double AtanUpToOne(double z) {
    for (int halving = 0; halving < 2; ++halving) z = z / (1.0 + std::sqrt(1.0 + z * z));
    const double z2 = z * z;
    double sum = -1.0 / 23.0;
    for (int n = 21; n >= 1; n -= 2) sum = sum * z2 + ((n / 2) % 2 == 0 ? 1.0 : -1.0) / n;
    return 4.0 * sum * z;
}

}  // namespace

float ExactMath::Sin(float radians) {
    return Trig(radians, 0);
}

float ExactMath::Cos(float radians) {
    return Trig(radians, 1);
}

float ExactMath::Asin(float value) {
    if (!(std::abs(value) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
    const double x = value;
    // The square root of (1 - x)(1 + x) keeps its bits near 1, where 1 - x * x would lose them.
    return Atan2(value, static_cast<float>(std::sqrt((1.0 - x) * (1.0 + x))));
}

float ExactMath::Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
    const double ay = std::abs(static_cast<double>(y));
    const double ax = std::abs(static_cast<double>(x));
    double angle = 0;
    if (std::isinf(ax) && std::isinf(ay)) {
        angle = halfPi / 2;
    } else if (std::isinf(ay) || ax == 0) {
        angle = ay == 0 ? 0 : halfPi;
    } else if (ay <= ax) {
        angle = AtanUpToOne(ay / ax);
    } else {
        angle = halfPi - AtanUpToOne(ax / ay);
    }
    if (std::signbit(x)) angle = pi - angle;
    return static_cast<float>(std::copysign(angle, static_cast<double>(y)));
}

}  // namespace Engine
