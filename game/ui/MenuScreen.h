#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "game/tween/Tween.h"

namespace Engine {
class CanvasGroup;
}

namespace Halvex::Spiralrun {

// A full-screen menu: its UI group fades while its "Panel" child swings between edge-on and flat
// about X. Transitions run in real time, so they animate while the game is paused.
class MenuScreen : public Engine::Component {
    ENGINE_COMPONENT(MenuScreen)
public:
    // Whether the screen is reached by going deeper or by returning.
    enum class TransitionDirection { Forward = 0, Back = 1 };

    static void Describe(Engine::TypeBuilder<MenuScreen>& type);

    // Receives the interface focus when the screen opens; none when null.
    Engine::Ref<Engine::GameObject> defaultUIItem;

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Transform> panelXfm;
    std::shared_ptr<SimpleTween::Tween> alphaTween;
    std::shared_ptr<SimpleTween::Tween> rotationTween;

    [[nodiscard]] Engine::CanvasGroup* CanvasGroup() const;

    void OnCreate() override;
    void OnDestroy() override;
    // Fades in over `fade` seconds (at once for exactly 0); `callback` runs once fully shown.
    virtual void Show(float fade, TransitionDirection direction, SimpleTween::Callback callback);
    // Fades out over `fade` seconds, then deactivates the screen and runs `callback`.
    virtual void Hide(float fade, TransitionDirection direction, SimpleTween::Callback callback);

private:
    void StopTransition();
    [[nodiscard]] SimpleTween::Getter<float> AlphaGetter() const;
    [[nodiscard]] SimpleTween::Setter<float> AlphaSetter() const;
    void SwingPanel(float fromX, float toX, float fade);
    void FocusDefaultItem();
};

}  // namespace Halvex::Spiralrun
