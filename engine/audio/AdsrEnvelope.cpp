/*
 * Computes a note's loudness from its age alone, with no state carried between calls, so levels
 * can be asked for in any order. Level handles silence and release and leaves the rest to
 * HeldLevel.
 */
#include "engine/audio/AdsrEnvelope.h"

#include <cmath>

namespace Engine {

AdsrEnvelope::AdsrEnvelope(float attack, float decay, float sustain, float release)
    : attack_(attack), decay_(decay), sustain_(sustain), release_(release) {}

float AdsrEnvelope::HeldLevel(double t) const {
    // With a zero attack this test fails for every t from 0 on, so the division by zero is never
    // reached.
    if (t < attack_) return static_cast<float>(t / attack_);
    if (decay_ <= 0) return sustain_;
    // Within `decay` seconds the level has come within 1% of the sustain level.
    const double fall = std::exp(-4.6 * (t - attack_) / decay_);
    return static_cast<float>(sustain_ + (1.0 - sustain_) * fall);
}

float AdsrEnvelope::Level(double t, double gate) const {
    if (t < 0) return 0;
    if (t < gate) return HeldLevel(t);
    if (release_ <= 0 || t >= gate + release_) return 0;
    // The fade starts from the level reached when the gate closed, even mid-attack: attack 0.1,
    // gate 0.05 and release 0.2 give 0.5 * 0.5 = 0.25 at t = 0.15.
    return HeldLevel(gate) * static_cast<float>(1.0 - (t - gate) / release_);
}

}  // namespace Engine
