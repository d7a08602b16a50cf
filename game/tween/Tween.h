#pragma once

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/Time.h"
#include "game/tween/Easing.h"

namespace Halvex::SimpleTween {

using Callback = std::function<void()>;
template <typename T>
using Getter = std::function<T()>;
template <typename T>
using Setter = std::function<void(T)>;

// One animated value: waits out its delay, then moves its progress t from 0 to 1 over `duration`
// seconds and writes the eased value through the typed subclass. Owned by the runner's list;
// callers keep a shared handle only to configure or stop it.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Configuration, chainable on the result of AddTween; each returns this tween.
    std::shared_ptr<Tween> OnCompleted(SimpleTween::Callback onCompleted);
    // Replaces the remaining delay (seconds); it does not add to it.
    std::shared_ptr<Tween> Delay(float seconds);
    std::shared_ptr<Tween> Ease(Easing curve);
    // Real time keeps the tween running while the game is paused (time scale 0).
    std::shared_ptr<Tween> UseRealTime(bool realTime);

    [[nodiscard]] bool IsComplete() const { return t >= 1.0f; }
    [[nodiscard]] const SimpleTween::Callback& Callback() const { return callback; }

    // One step of `scaledDeltaTime` seconds (the runner's frame time). Inline: called per tween per frame.
    void Update(float scaledDeltaTime) {
        const float deltaTime = useRealTime ? Engine::Time::unscaledDeltaTime() : scaledDeltaTime;
        if (delay > 0.0f) {
            // The frame that ends the delay does not count towards progress.
            delay -= deltaTime;
            return;
        }
        t = std::clamp(t + deltaTime / duration, 0.0f, 1.0f);
        SetValue(CalcEase(t));
    }
    [[nodiscard]] float CalcEase(float progress) const { return Evaluate(ease, progress); }

    static constexpr float minimumDuration = 0.01f;

    float duration = 1.0f;
    float delay = 0.0f;
    float t = 0.0f;
    Easing ease = Easing::EaseOut;
    SimpleTween::Callback callback;
    bool useRealTime = false;

protected:
    // Durations below the minimum (and NaN) are raised to it.
    explicit Tween(float seconds);
    // Writes the value at `blend`, which may leave 0..1 for the overshooting curves.
    virtual void SetValue(float blend) = 0;
};

}  // namespace Halvex::SimpleTween
