#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "game/tween/Tween.h"

namespace Halvex::SimpleTween {

template <typename T>
concept Tweenable =
    std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Engine::Vector2> ||
    std::is_same_v<T, Engine::Vector3> || std::is_same_v<T, Engine::Color>;

// The one runner: advances every live tween once per frame and retires completed ones. Lives on its
// own "TweenHandler" object in the active scene: the scene's own when it has one, else created by the
// first AddTween and again after that object is gone.
class SimpleTweener : public Engine::Component {
    ENGINE_COMPONENT(SimpleTweener)
public:
    static void Describe(Engine::TypeBuilder<SimpleTweener>& type);

    // Reads `getter` once for the start value, writes it at once through `setter`, and animates to
    // `end` over `duration` seconds (0.01 at least). Types other than float, int, Vector2, Vector3
    // and Color are refused with a logged error and a null result.
    template <typename T>
    static std::shared_ptr<Tween> AddTween(std::type_identity_t<Getter<T>> getter,
                                           std::type_identity_t<Setter<T>> setter, T end, float duration) {
        if constexpr (Tweenable<T>) {
            return Create(std::move(getter), std::move(setter), end, duration);
        } else {
            return Refuse(typeid(T));
        }
    }

    // Stops a tween without its callback; nothing happens for null, finished or removed tweens.
    static void RemoveTween(const std::shared_ptr<Tween>& tween);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Tweens alive after the latest pass; informational.
    int activeTweens = 0;
    static Engine::Ref<SimpleTweener> instance;

private:
    struct PassGuard;

    static std::shared_ptr<Tween> Create(Getter<float> getter, Setter<float> setter, float end,
                                         float duration);
    static std::shared_ptr<Tween> Create(Getter<int> getter, Setter<int> setter, int end, float duration);
    static std::shared_ptr<Tween> Create(Getter<Engine::Vector2> getter, Setter<Engine::Vector2> setter,
                                         Engine::Vector2 end, float duration);
    static std::shared_ptr<Tween> Create(Getter<Engine::Vector3> getter, Setter<Engine::Vector3> setter,
                                         Engine::Vector3 end, float duration);
    static std::shared_ptr<Tween> Create(Getter<Engine::Color> getter, Setter<Engine::Color> setter,
                                         Engine::Color end, float duration);
    static std::shared_ptr<Tween> Refuse(const std::type_info& type);
    static SimpleTweener& Runner();
    static std::shared_ptr<Tween> Register(SimpleTweener& runner, std::shared_ptr<Tween> tween);

    void Remove(const Tween* tween);
    void Complete(std::size_t index);
    void DropCompleted(std::size_t index, const Tween* completed);
    void FinishPass();

    std::vector<std::shared_ptr<Tween>> tweens;
    // Tweens removed during a pass stay alive until it ends: one of them may be running its setter.
    std::vector<std::shared_ptr<Tween>> removedDuringPass_;
    bool passRunning_ = false;
    bool listHasGaps_ = false;
};

}  // namespace Halvex::SimpleTween
