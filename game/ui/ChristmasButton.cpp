/*
 * Keeps a toggle button's sprite and an effect object in step with one stored integer preference.
 * Enabling captures the resting scale, starts a pulse if the preference has no key yet, and
 * refreshes the visuals. A press ends the pulse, flips the stored value and refreshes again. The
 * static toggle changes the preference alone, so an existing button shows the change at its next
 * refresh.
 */
#include "game/ui/ChristmasButton.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/RefCodec.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/scene/AssetCodec.h"
#include "engine/system/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "sdk/tweens/PulseTweener.h"

namespace {
constexpr float pulseScale = 1.2f;
constexpr float pulseHalfPeriod = 0.5f;
// Squared distance below which two vectors count as equal.
constexpr float sameVectorEpsilon = 9.9999994e-11f;
const Engine::Vector3 notCaptured{-1, -1, -1};

// A missing key reads as enabled, so the first toggle on a fresh install stores 0.
int StoredValue() {
    return Engine::Prefs::GetInt(ChristmasButton::enabledKey, ChristmasButton::enabledValue);
}
}  // namespace

ENGINE_DEFINE_COMPONENT(ChristmasButton)

void ChristmasButton::Describe(Engine::TypeBuilder<ChristmasButton>& type) {
    type.Name("ChristmasButton")
        .Field("enabledSprite", &ChristmasButton::enabledSprite)
        .Field("disabledSprite", &ChristmasButton::disabledSprite)
        .Field("effect", &ChristmasButton::effect);
}

void ChristmasButton::OnStart() {
    const Engine::Ref<Engine::Button> button = GetComponent<Engine::Button>();
    button->OnClicked.Add(this, &ChristmasButton::OnPressed);
}

void ChristmasButton::OnDestroy() {
    if (auto* button = GetComponent<Engine::Button>()) button->OnClicked.Clear();
}

void ChristmasButton::OnEnable() {
    CheckForInitialState();
}

void ChristmasButton::OnDisable() {
    StopPulseAtRest();
}

void ChristmasButton::CheckForInitialState() {
    // Captured while the sentinel is still in place and before the pulse starts, so the pulse
    // cannot distort the resting scale.
    if (glm::length2(defaultScale - notCaptured) < sameVectorEpsilon)
        defaultScale = transform()->localScale();
    // Tests for the key and not the value, since a missing key reads the same as a stored 1.
    if (!Engine::Prefs::HasKey(enabledKey)) {
        Platform::PulseTweener::PulseScale(*transform(), defaultScale * pulseScale, pulseHalfPeriod);
    }
    SetStatus();
}

void ChristmasButton::OnPressed() {
    StopPulseAtRest();
    ToggleState();
    SetStatus();
}

void ChristmasButton::SetStatus() {
    const bool on = StoredValue() == enabledValue;
    const Engine::Ref<Engine::Image> image = GetComponent<Engine::Image>();
    image->sprite = on ? enabledSprite : disabledSprite;
    effect->SetActive(on);
}

void ChristmasButton::ToggleState() {
    // Writing either value also creates the key, which keeps later enables from pulsing.
    Engine::Prefs::SetInt(enabledKey, StoredValue() == enabledValue ? disabledValue : enabledValue);
}

bool ChristmasButton::IsThemeEnabled() {
    return StoredValue() == enabledValue;
}

void ChristmasButton::StopPulseAtRest() {
    // The pulse is stopped first, as one still running could overwrite the restored scale.
    Platform::PulseTweener::Kill(*transform());
    transform()->localScale(defaultScale);
}
