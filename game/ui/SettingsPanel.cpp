/*
 * Connects the settings controls to PlayerSettings, which holds the values; the panel keeps no
 * copy of its own. Opening it loads the controls afresh, and a volume change is stored first and
 * then drawn from the store. The key buttons below the panel keep their own state, which it asks
 * for when the back key arrives and has them redraw after a reset.
 */
#include "game/ui/SettingsPanel.h"

#include <string>

#include "engine/core/RefCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/system/Application.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundManager.h"
#include "game/settings/KeyBindings.h"
#include "game/settings/PlayerSettings.h"
#include "game/ui/KeyBindingButton.h"
#include "game/ui/KeyLabel.h"
#include "sdk/localization/Localization.h"

namespace Halvex::Spiralrun {

namespace {

// Gives a translation term, not words to show; ShowKeyTaken translates it. A value without a case
// yields an empty term.
std::string ActionTerm(BindingAction action) {
    switch (action) {
        case BindingAction::SteerLeft:
            return "Settings/SteerLeft";
        case BindingAction::SteerRight:
            return "Settings/SteerRight";
        case BindingAction::Pause:
            return "Settings/Pause";
    }
    return {};
}

// Any key but F11 comes out as the screenshot key, so only keys the window itself uses may be
// passed.
std::string WindowKeyTerm(Engine::Key key) {
    return key == Engine::Key::F11 ? "Settings/FullScreen" : "Settings/Screenshot";
}

// The number goes in as a named argument, so each language can place it where its wording needs
// it.
std::string VolumeText(int volumePercent) {
    return Platform::Localization::GetTranslation("Settings/VolumeValue",
                                                  {{"PERCENT", std::to_string(volumePercent)}});
}
}  // namespace

ENGINE_DEFINE_COMPONENT(SettingsPanel)

void SettingsPanel::Describe(Engine::TypeBuilder<SettingsPanel>& type) {
    type.Name("Halvex.Spiralrun.SettingsPanel")
        .Base<MenuPanel>()
        .Field("reduceFlashingToggle", &SettingsPanel::reduceFlashingToggle)
        .Field("cameraShakeToggle", &SettingsPanel::cameraShakeToggle)
        .Field("musicVolumeText", &SettingsPanel::musicVolumeText)
        .Field("effectsVolumeText", &SettingsPanel::effectsVolumeText)
        .Field("keyBindings", &SettingsPanel::keyBindings)
        .Field("message", &SettingsPanel::message)
        .Method("ReduceFlashingToggled", &SettingsPanel::ReduceFlashingToggled)
        .Method("CameraShakeToggled", &SettingsPanel::CameraShakeToggled)
        .Method("MusicVolumeDown", &SettingsPanel::MusicVolumeDown)
        .Method("MusicVolumeUp", &SettingsPanel::MusicVolumeUp)
        .Method("EffectsVolumeDown", &SettingsPanel::EffectsVolumeDown)
        .Method("EffectsVolumeUp", &SettingsPanel::EffectsVolumeUp)
        .Method("ResetKeys", &SettingsPanel::ResetKeys);
}

void SettingsPanel::ReduceFlashingToggled() {
    PlayerSettings::ReduceFlashing(reduceFlashingToggle->isOn());
}

void SettingsPanel::CameraShakeToggled() {
    PlayerSettings::CameraShake(cameraShakeToggle->isOn());
}

// The steps are signed: -1 lowers the volume by one volumeStepPercent and 1 raises it by the same
// amount.
void SettingsPanel::ChangeMusicVolume(int steps) {
    PlayerSettings::MusicVolumePercent(PlayerSettings::MusicVolumePercent() +
                                       steps * PlayerSettings::volumeStepPercent);
    ShowVolumes();
}

void SettingsPanel::ChangeEffectsVolume(int steps) {
    PlayerSettings::EffectsVolumePercent(PlayerSettings::EffectsVolumePercent() +
                                         steps * PlayerSettings::volumeStepPercent);
    ShowVolumes();
    // A sample at the new level.
    Halvex::SoundManager::PlaySfx("ButtonPress");
}

void SettingsPanel::ResetKeys() {
    // The reset has to come before RefreshBindings, which has the buttons show the stored keys.
    // The message goes too, as the refusal it reports concerns the old keys.
    PlayerSettings::ResetKeys();
    ClearMessage();
    RefreshBindings();
}

bool SettingsPanel::TakesTheBackKey() const {
    // One busy button settles the answer; with no button found it is false, and the back key
    // closes the panel.
    for (const KeyBindingButton* button : GetComponentsInChildren<KeyBindingButton>()) {
        if (button->TakesTheBackKey()) return true;
    }
    return false;
}

void SettingsPanel::ShowKeyInUse(Engine::Key key, BindingAction holder) {
    ShowKeyTaken(key, ActionTerm(holder));
}

void SettingsPanel::ShowWindowKey(Engine::Key key) {
    ShowKeyTaken(key, WindowKeyTerm(key));
}

void SettingsPanel::ShowKeyTaken(Engine::Key key, const std::string& useTerm) {
    if (!message) return;
    // The use term is translated first and its result fills ACTION, so a refused F11 names the
    // key's label and the translation of Settings/FullScreen.
    message->text = Platform::Localization::GetTranslation(
        "Settings/KeyInUse",
        {{"KEY", KeyLabel::Of(key)}, {"ACTION", Platform::Localization::GetTranslation(useTerm)}});
}

void SettingsPanel::ClearMessage() {
    if (message) message->text.clear();
}

void SettingsPanel::RefreshBindings() {
    // The walk takes in inactive buttons as well, so rows that are hidden now have the right keys
    // when they appear.
    for (KeyBindingButton* button : GetComponentsInChildren<KeyBindingButton>(true)) button->ShowBinding();
}

void SettingsPanel::OnStart() {
    // The volume texts are translated sentences, so a language change has to rebuild them.
    // OnDestroy removes the same pair, or the event would go on calling a destroyed panel.
    Platform::Localization::OnLocalizeEvent().Add(this, &SettingsPanel::ShowVolumes);
}

void SettingsPanel::OnEnable() {
    // The controls are filled before the base class does its part of enabling, so they never wait
    // on it to show the stored values.
    ShowStoredValues();
    MenuPanel::OnEnable();
}

void SettingsPanel::OnBackKey() {
    if (!TakesTheBackKey()) Close();
}

void SettingsPanel::OnDestroy() {
    Platform::Localization::OnLocalizeEvent().Remove(this, &SettingsPanel::ShowVolumes);
}

void SettingsPanel::ShowStoredValues() {
    // Quietly: the toggles' change actions would store the values again.
    if (reduceFlashingToggle) reduceFlashingToggle->SetIsOnWithoutNotify(PlayerSettings::ReduceFlashing());
    if (cameraShakeToggle) cameraShakeToggle->SetIsOnWithoutNotify(PlayerSettings::CameraShake());
    ShowVolumes();
    if (keyBindings) keyBindings->SetActive(!Engine::Application::isMobilePlatform());
    // A refusal left from the last time the panel was open no longer applies.
    ClearMessage();
    RefreshBindings();
}

void SettingsPanel::ShowVolumes() {
    if (musicVolumeText) musicVolumeText->text = VolumeText(PlayerSettings::MusicVolumePercent());
    if (effectsVolumeText) effectsVolumeText->text = VolumeText(PlayerSettings::EffectsVolumePercent());
}

}  // namespace Halvex::Spiralrun
