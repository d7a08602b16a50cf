#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/input/Key.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Button.h"
#include "game/settings/BindingAction.h"

namespace Engine {
class Text;
}

namespace Halvex::Spiralrun {

// A button that shows the keys bound to one action and rebinds it: pressed, it waits for the next
// key and stores it as the action's only key. Escape, a second click or a click elsewhere cancels
// the wait, so one button waits at a time. A key that another action or the window holds is
// refused, and the settings panel above says what it is used for.
class KeyBindingButton : public Engine::Button {
    ENGINE_COMPONENT(KeyBindingButton)
public:
    static void Describe(Engine::TypeBuilder<KeyBindingButton>& type);

    BindingAction action = BindingAction::SteerLeft;
    // Shows the bound keys, or the prompt while waiting.
    Engine::Ref<Engine::Text> label;

    [[nodiscard]] bool IsListening() const { return listening_; }
    // Waiting for a key, or just done with one in this frame: the key was meant for this button.
    [[nodiscard]] bool TakesTheBackKey() const;
    void StartListening();
    void StopListening();
    void ShowBinding();

    void OnPointerClick() override;
    void OnSubmit() override;
    // While waiting, every key is for the binding, not for moving the focus.
    bool OnKey(Engine::UiKey key) override;
    // The focus went to another control (another key button clicked): the wait is over.
    void OnDeselect() override;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void Capture(Engine::Key key);

    bool listening_ = false;
    std::int64_t listeningSince_ = -1;
    std::int64_t finishedAt_ = -1;
};

}  // namespace Halvex::Spiralrun
