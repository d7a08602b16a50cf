/*
 * Switches a menu to its Android form when the component is enabled: it hides the theme button,
 * swaps the logo, disables the listed buttons and replaces two music clips. It does not check the
 * platform itself, so it acts wherever it is enabled.
 */
#include "ui/AndroidSpecific.h"

#include "audio/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void AndroidSpecific::Describe(Engine::TypeBuilder<AndroidSpecific>& type) {
    type.Name("AndroidSpecific")
        .Field("themeChangeButton", &AndroidSpecific::themeChangeButton)
        .Field("logoImage", &AndroidSpecific::logoImage)
        .Field("logo", &AndroidSpecific::logo)
        .Field("soundManager", &AndroidSpecific::soundManager)
        .Field("buttonsToDisable", &AndroidSpecific::buttonsToDisable)
        .Field("androidClips", &AndroidSpecific::androidClips);
}

void AndroidSpecific::OnEnable() { UpdateStates(); }

void AndroidSpecific::UpdateStates() {
    themeChangeButton->gameObject()->SetActive(false);
    logoImage->sprite = logo;
    // These buttons' objects stay active and only stop responding, unlike the theme button, whose
    // whole object is switched off.
    for (const Engine::Ref<Engine::Button>& button : buttonsToDisable) button->interactable = false;
    // at() turns a short list into a clear error instead of a write past the end.
    soundManager->music.at(0) = androidClips.at(0);
    // Both lists need two entries; with one, the first clip is already replaced when this fails.
    soundManager->music.at(1) = androidClips.at(1);
}

ENGINE_REGISTER_TYPE(AndroidSpecific)
