#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/input/Key.h"
#include "engine/reflect/TypeInfo.h"
#include "game/settings/BindingAction.h"
#include "game/ui/MenuPanel.h"

namespace Engine {
class Text;
class Toggle;
}  // namespace Engine

namespace Halvex::Spiralrun {

// The settings panel of the main menu: reduced flashing, camera shake, music and effects volume,
// and on desktops the keys for steering and pausing. It shows the stored values whenever it opens;
// every change is stored and takes effect at once.
class SettingsPanel : public MenuPanel {
    ENGINE_COMPONENT(SettingsPanel)
public:
    static void Describe(Engine::TypeBuilder<SettingsPanel>& type);

    Engine::Ref<Engine::Toggle> reduceFlashingToggle;
    Engine::Ref<Engine::Toggle> cameraShakeToggle;
    Engine::Ref<Engine::Text> musicVolumeText;
    Engine::Ref<Engine::Text> effectsVolumeText;
    // The key rows, hidden on phones and tablets.
    Engine::Ref<Engine::GameObject> keyBindings;
    // One line under the key rows: why a key was refused.
    Engine::Ref<Engine::Text> message;

    // The toggles' change actions: they store what the toggle now shows.
    void ReduceFlashingToggled();
    void CameraShakeToggled();
    void MusicVolumeDown() { ChangeMusicVolume(-1); }
    void MusicVolumeUp() { ChangeMusicVolume(1); }
    void EffectsVolumeDown() { ChangeEffectsVolume(-1); }
    void EffectsVolumeUp() { ChangeEffectsVolume(1); }
    void ResetKeys();

    // A key button is waiting for a key, or has just taken one: the back key is not for closing.
    [[nodiscard]] bool TakesTheBackKey() const;
    void ShowKeyInUse(Engine::Key key, BindingAction holder);
    // Says what the window does with `key`, one of KeyBindings::windowKeys.
    void ShowWindowKey(Engine::Key key);
    void ClearMessage();
    // Every key button shows its stored keys again.
    void RefreshBindings();

    // Closes the panel unless a key button is using the key.
    void OnBackKey() override;

    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ChangeMusicVolume(int steps);
    void ChangeEffectsVolume(int steps);
    void ShowStoredValues();
    void ShowVolumes();
    // "<key> is already used for <what the term names>".
    void ShowKeyTaken(Engine::Key key, const std::string& useTerm);
};

}  // namespace Halvex::Spiralrun
