/*
 * Applies a fixed set of changes to other menu objects whenever the component is enabled. The work
 * sits in one method that checks both clip lists before it touches anything. It only assigns fixed
 * states, so running it again on a later enable gives the same result.
 */
#include "game/ui/AndroidSpecific.h"

#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/scene/AssetCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundManager.h"

ENGINE_DEFINE_COMPONENT(AndroidSpecific)

void AndroidSpecific::Describe(Engine::TypeBuilder<AndroidSpecific>& type) {
    // The strings are the registered names of the fields; renaming a C++ member does not change
    // them.
    type.Name("AndroidSpecific")
        .Field("themeChangeButton", &AndroidSpecific::themeChangeButton)
        .Field("logoImage", &AndroidSpecific::logoImage)
        .Field("logo", &AndroidSpecific::logo)
        .Field("soundManager", &AndroidSpecific::soundManager)
        .Field("buttonsToDisable", &AndroidSpecific::buttonsToDisable)
        .Field("androidClips", &AndroidSpecific::androidClips);
}

void AndroidSpecific::OnEnable() {
    UpdateStates();
}

void AndroidSpecific::UpdateStates() {
    // Checked first, so a short list changes nothing at all.
    if (androidClips.size() < 2 || soundManager->music.size() < 2) {
        throw std::out_of_range(
            "AndroidSpecific: androidClips and the sound manager's music need two clips each, have " +
            std::to_string(androidClips.size()) + " and " + std::to_string(soundManager->music.size()));
    }
    themeChangeButton->gameObject()->SetActive(false);
    logoImage->sprite = logo;
    // These buttons stay visible but inert, whereas the theme button's whole object is deactivated
    // above.
    for (const Engine::Ref<Engine::Button>& button : buttonsToDisable) button->interactable = false;
    // Only entries 0 and 1 are replaced; later music entries stay, and extra clips are ignored.
    soundManager->music[0] = androidClips[0];
    soundManager->music[1] = androidClips[1];
}
