#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {
class AudioClip;
class Button;
class Image;
class RectTransform;
class Sprite;
}  // namespace Engine

namespace Halvex {
class SoundManager;
}

// Fits the main menu to the Android build each time it is enabled: no theme switching, the
// platform's logo, some buttons made inert and the platform's own two music tracks.
class AndroidSpecific : public Engine::Component {
    ENGINE_COMPONENT(AndroidSpecific)
public:
    static void Describe(Engine::TypeBuilder<AndroidSpecific>& type);

    Engine::Ref<Engine::RectTransform> themeChangeButton;
    Engine::Ref<Engine::Image> logoImage;
    std::shared_ptr<Engine::Sprite> logo;
    Engine::Ref<Halvex::SoundManager> soundManager;
    std::vector<Engine::Ref<Engine::Button>> buttonsToDisable;
    // At least two: they replace the first two music tracks.
    std::vector<std::shared_ptr<Engine::AudioClip>> androidClips;

    void OnEnable() override;
    void UpdateStates();
};
