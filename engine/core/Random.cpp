/*
 * Forwards the static calls to one generator, created on first use with a random seed that
 * InitState replaces. No lock guards it, so draws from several threads would race.
 */
#include "engine/core/Random.h"

#include "engine/core/RandomGenerator.h"

namespace Engine {

namespace {

RandomGenerator& TheGenerator() {
    static RandomGenerator generator;
    return generator;
}

}  // namespace

void Random::InitState(std::uint64_t seed) {
    TheGenerator().Seed(seed);
}

int Random::Range(int min, int max) {
    return TheGenerator().Range(min, max);
}

float Random::Range(float min, float max) {
    return TheGenerator().Range(min, max);
}

float Random::value() {
    return TheGenerator().value();
}

Vector3 Random::insideUnitSphere() {
    return TheGenerator().insideUnitSphere();
}

}  // namespace Engine
