/*
 * Drives scale pulses from a single list owned by one runner component, which PulseScale creates
 * on demand. Each frame OnUpdate advances the pulses and writes the scale that ScaleAt derives
 * from the elapsed time alone. Kill and IsPulsing match pulses by the transform's address and
 * never create a runner just to answer.
 */
#include "sdk/tweens/PulseTweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace Platform {

namespace {
// A pulse shorter than this would flicker every frame.
constexpr float minimumHalfPeriod = 0.01f;
}  // namespace

Engine::Ref<PulseTweener> PulseTweener::instance;

ENGINE_DEFINE_COMPONENT(PulseTweener)

void PulseTweener::Describe(Engine::TypeBuilder<PulseTweener>& type) {
    type.Name("Platform.PulseTweener");
}

PulseTweener& PulseTweener::Runner() {
    if (!instance) {
        Engine::GameObject* holder = Engine::GameObject::Create("PulseTweener");
        instance = holder->AddComponent<PulseTweener>();
    }
    return instance.Require();
}

void PulseTweener::PulseScale(Engine::Transform& target, const Engine::Vector3& to, float halfPeriod) {
    // NaN and infinity fall back to the minimum, and zero or negative values are raised to it, so
    // ScaleAt never divides by zero.
    const float half =
        std::isfinite(halfPeriod) ? std::max(halfPeriod, minimumHalfPeriod) : minimumHalfPeriod;
    // The scale read here becomes the pulse's resting end, so a target caught in mid-pulse returns
    // to whatever scale it has at this moment.
    Runner().pulses_.push_back({&target, target.localScale(), to, half, 0.0});
}

int PulseTweener::Kill(const Engine::Transform& target) {
    if (!instance) return 0;
    auto& pulses = instance->pulses_;
    const auto stopped = std::erase_if(pulses, [&](const Pulse& p) { return p.target.Get() == &target; });
    return static_cast<int>(stopped);
}

bool PulseTweener::IsPulsing(const Engine::Transform& target) {
    if (!instance) return false;
    const auto& pulses = instance->pulses_;
    return std::any_of(pulses.begin(), pulses.end(),
                       [&](const Pulse& p) { return p.target.Get() == &target; });
}

Engine::Vector3 PulseTweener::ScaleAt(const Pulse& pulse) {
    const double period = 2.0 * pulse.halfPeriod;
    // With a half period of 0.5 s and 1.75 s elapsed, the remainder is 0.75, the phase 1.5 and the
    // blend 0.5: halfway on the way back.
    const double phase = std::fmod(pulse.elapsed, period) / pulse.halfPeriod;  // 0..2
    const auto blend = static_cast<float>(phase <= 1.0 ? phase : 2.0 - phase);
    return pulse.from + (pulse.to - pulse.from) * blend;
}

void PulseTweener::OnUpdate() {
    // Pulses of destroyed transforms must go first, because the loop below uses each target
    // without checking it.
    std::erase_if(pulses_, [](const Pulse& p) { return !p.target; });
    const double step = Engine::Time::deltaTime();
    for (Pulse& pulse : pulses_) {
        pulse.elapsed += step;
        pulse.target->localScale(ScaleAt(pulse));
    }
}

}  // namespace Platform
