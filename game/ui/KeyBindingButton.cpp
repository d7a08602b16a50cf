/*
 * Rebinding is a small state machine over `listening_` and two frame numbers. A click or a submit
 * starts the wait, OnUpdate polls for the first key pressed in a later frame, and Capture ends the
 * wait before deciding what the key does. Escape is dropped, a window key is only reported to the
 * settings panel, and other keys go to PlayerSettings. ShowBinding redraws the label from that
 * state, and also runs on a language change between OnStart and OnDestroy.
 */
#include "game/ui/KeyBindingButton.h"

#include <string>

#include "engine/core/RefCodec.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/settings/KeyBindings.h"
#include "game/settings/PlayerSettings.h"
#include "game/ui/KeyLabel.h"
#include "game/ui/SettingsPanel.h"
#include "sdk/localization/Localization.h"

namespace Halvex::Spiralrun {

ENGINE_DEFINE_COMPONENT(KeyBindingButton)

void KeyBindingButton::Describe(Engine::TypeBuilder<KeyBindingButton>& type) {
    type.Name("Halvex.Spiralrun.KeyBindingButton")
        .Base<Engine::Button>()
        .Field("action", &KeyBindingButton::action)
        .Field("label", &KeyBindingButton::label)
        .Method("StartListening", &KeyBindingButton::StartListening);
}

bool KeyBindingButton::TakesTheBackKey() const {
    // Cancelling with Escape has already cleared `listening_`, so the finishing frame counts too;
    // otherwise a caller asking later in that frame would act on the same key press.
    return listening_ || finishedAt_ == Engine::Time::frameCount();
}

void KeyBindingButton::StartListening() {
    if (!IsInteractable()) return;
    listening_ = true;
    // The key or click that started the wait is not the key to bind.
    listeningSince_ = Engine::Time::frameCount();
    if (SettingsPanel* panel = GetComponentInParent<SettingsPanel>()) panel->ClearMessage();
    ShowBinding();
}

void KeyBindingButton::StopListening() {
    // Stopping an idle button leaves `finishedAt_` alone, so a mere deselect or disable does not
    // claim the back key for that frame.
    if (!listening_) return;
    listening_ = false;
    finishedAt_ = Engine::Time::frameCount();
    ShowBinding();
}

void KeyBindingButton::ShowBinding() {
    if (!label) return;
    if (listening_) {
        label->text = Platform::Localization::GetTranslation("Settings/PressKey");
        return;
    }
    std::string shown;
    // Two keys labelled A and B read "A / B"; an action without keys gets an empty label.
    for (Engine::Key key : KeyBindings::KeysOf(action)) {
        if (!shown.empty()) shown += " / ";
        shown += KeyLabel::Of(key);
    }
    label->text = shown;
}

void KeyBindingButton::OnPointerClick() {
    if (listening_) {
        StopListening();
        return;
    }
    Press();
    StartListening();
}

void KeyBindingButton::OnSubmit() {
    Press();
    StartListening();
}

bool KeyBindingButton::OnKey(Engine::UiKey /*key*/) {
    return listening_;
}

void KeyBindingButton::OnDeselect() {
    StopListening();
    Button::OnDeselect();
}

void KeyBindingButton::OnStart() {
    Platform::Localization::OnLocalizeEvent().Add(this, &KeyBindingButton::ShowBinding);
    ShowBinding();
}

void KeyBindingButton::OnEnable() {
    ShowBinding();
}

void KeyBindingButton::OnDisable() {
    StopListening();
    Button::OnDisable();
}

void KeyBindingButton::OnDestroy() {
    Platform::Localization::OnLocalizeEvent().Remove(this, &KeyBindingButton::ShowBinding);
}

void KeyBindingButton::OnUpdate() {
    // A wait started in frame 100 reads keys from frame 101 on.
    if (!listening_ || Engine::Time::frameCount() <= listeningSince_) return;
    const Engine::Key key = Engine::Input::GetFirstKeyDown();
    if (key != Engine::Key::None) Capture(key);
}

void KeyBindingButton::Capture(Engine::Key key) {
    // The wait ends whatever the key turns out to be, so a refused key needs a new press of the
    // button before another try.
    StopListening();
    if (key == Engine::Key::Escape) return;
    SettingsPanel* panel = GetComponentInParent<SettingsPanel>();
    if (KeyBindings::IsWindowKey(key)) {
        if (panel) panel->ShowWindowKey(key);
        return;
    }
    // A returned action is the one already holding the key, which the panel then names; an empty
    // result makes the panel refresh its bindings instead.
    const std::optional<BindingAction> holder = PlayerSettings::BindKey(action, key);
    if (panel) {
        if (holder) {
            panel->ShowKeyInUse(key, *holder);
        } else {
            panel->RefreshBindings();
        }
    }
    ShowBinding();
}

}  // namespace Halvex::Spiralrun
