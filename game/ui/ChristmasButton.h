#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "game/settings/StorageKeys.h"

namespace Engine {
class Sprite;
}

// Switches the seasonal theme on and off: the button's picture, the seasonal effect object and
// (read at run start) the seasonal music. Pulses while it has never been pressed.
class ChristmasButton : public Engine::Component {
    ENGINE_COMPONENT(ChristmasButton)
public:
    static void Describe(Engine::TypeBuilder<ChristmasButton>& type);

    static constexpr const char* enabledKey = StorageKeys::christmasThemeEnabledKey;
    static constexpr int enabledValue = 1;
    static constexpr int disabledValue = 0;

    std::shared_ptr<Engine::Sprite> enabledSprite;
    std::shared_ptr<Engine::Sprite> disabledSprite;
    // Active exactly while the seasonal theme is on.
    Engine::Ref<Engine::GameObject> effect;
    // The resting scale, taken at the first enable; (-1, -1, -1) until then.
    Engine::Vector3 defaultScale{-1, -1, -1};

    void OnStart() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPressed();
    void SetStatus();
    // Toggles the stored value as a press does, leaving the button alone.
    static void ToggleState();
    [[nodiscard]] static bool IsThemeEnabled();

private:
    void CheckForInitialState();
    void StopPulseAtRest();
};
