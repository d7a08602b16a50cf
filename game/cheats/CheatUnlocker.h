#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "game/cheats/ScreenSide.h"
#include "game/cheats/TapControl.h"

namespace Engine {
class GameObject;
class InputField;
}  // namespace Engine

namespace Halvex::Spiralrun {

// Watches the player's taps; a configured sequence of screen regions opens the password dialog
// ("PasswordCanvas"), and an accepted password raises the success events. Passwords are known only
// by their salted digests.
class CheatUnlocker : public Engine::Component {
    ENGINE_COMPONENT(CheatUnlocker)
public:
    static void Describe(Engine::TypeBuilder<CheatUnlocker>& type);

    Engine::Event<> OnCheatSuccess;
    Engine::Event<const std::string&> OnCheatSuccessWithPassword;
    Engine::Event<const std::string&> OnCheatFailed;

    std::vector<TapControl> unlockSeq;
    bool isActive = false;
    int currentIndex = 0;
    int currentTapCount = 0;
    bool isSeqMet = false;

    // Accepted passwords, as PasswordDigest(passwordSalt, password).
    [[nodiscard]] const std::vector<std::string>& AllPasswords() const { return allPasswords_; }
    void AllPasswords(std::vector<std::string> digests) { allPasswords_ = std::move(digests); }
    std::string passwordSalt;

    // Lowercase hex SHA-256 of the salt followed by the password.
    [[nodiscard]] static std::string PasswordDigest(const std::string& salt, const std::string& password);
    // Pixels from the bottom-left corner of the screen.
    [[nodiscard]] static ScreenSide GetTapSide(const Engine::Vector2& pos);

    void AskForPassword();
    void Reset(bool active);
    void Reset();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;

    // The open password dialog, if any.
    [[nodiscard]] Engine::GameObject* Dialog() const { return dialog_.Get(); }

private:
    [[nodiscard]] static std::optional<Engine::Vector2> PointerDownThisFrame();
    void HandleTap(ScreenSide side);
    void FailSequence();
    void OnOkPressed(Engine::InputField& input);
    void CloseDialog();
    void AbandonDialog(const std::string& problem);

    std::vector<std::string> allPasswords_;
    Engine::Ref<Engine::GameObject> dialog_;
};

}  // namespace Halvex::Spiralrun
