#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {
class Transform;
}

namespace Platform {

// Endless back-and-forth scale pulses of transforms (buttons that ask to be pressed), in scaled
// time. One runner lives on its own "PulseTweener" object, made by the first pulse and again after
// that object is gone; a pulse ends when it is killed or its transform is destroyed.
class PulseTweener : public Engine::Component {
    ENGINE_COMPONENT(PulseTweener)
public:
    static void Describe(Engine::TypeBuilder<PulseTweener>& type);

    // Scales `target` linearly from its current local scale to `to` over `halfPeriod` seconds and back
    // over as long again, forever.
    static void PulseScale(Engine::Transform& target, const Engine::Vector3& to, float halfPeriod);
    // Stops every pulse of `target` where it is, without moving it to an end; returns how many stopped.
    static int Kill(const Engine::Transform& target);
    [[nodiscard]] static bool IsPulsing(const Engine::Transform& target);

    void OnUpdate() override;

    static Engine::Ref<PulseTweener> instance;

private:
    struct Pulse {
        Engine::Ref<Engine::Transform> target;
        Engine::Vector3 from;
        Engine::Vector3 to;
        float halfPeriod;
        double elapsed;
    };

    static PulseTweener& Runner();
    [[nodiscard]] static Engine::Vector3 ScaleAt(const Pulse& pulse);

    std::vector<Pulse> pulses_;
};

}  // namespace Platform
