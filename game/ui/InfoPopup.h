#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "game/tween/Tween.h"

namespace Engine {
class CanvasGroup;
class Text;
}  // namespace Engine

namespace Halvex::Spiralrun {

// A one-line message over the game: fades in while swinging up about X, holds, fades out while
// swinging away. A new message replaces the current one at once. Scaled time: it freezes in a pause.
class InfoPopup : public Engine::Component {
    ENGINE_COMPONENT(InfoPopup)
public:
    static void Describe(Engine::TypeBuilder<InfoPopup>& type);

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Text> text;
    std::shared_ptr<SimpleTween::Tween> alphaTween;
    std::shared_ptr<SimpleTween::Tween> rotationTween;
    // From the start of a message until its fade-out has completed.
    bool isShowing = false;

    void OnStart() override;
    void OnDestroy() override;
    // `fadeTime` seconds in, `duration` seconds held, `fadeTime` seconds out.
    void ShowMessage(const std::string& message, float duration, float fadeTime);

private:
    void ShowPopup(float duration, float fadeTime);
    void FadeOut(float duration, float fadeTime);
    void SwingOut(float duration, float fadeTime);
    [[nodiscard]] SimpleTween::Getter<float> AlphaGetter() const;
    [[nodiscard]] SimpleTween::Setter<float> AlphaSetter() const;
    [[nodiscard]] SimpleTween::Setter<float> AngleSetter() const;
    // The X angle in -180..180, so a popup swung away reads -90, not 270.
    [[nodiscard]] float AngleX() const;
};

}  // namespace Halvex::Spiralrun
