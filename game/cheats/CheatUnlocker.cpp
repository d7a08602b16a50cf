/*
 * Turns pointer presses into screen regions and compares them, one by one, with the configured
 * unlockSeq. OnUpdate feeds HandleTap, which counts taps and steps; the last step calls
 * AskForPassword, which builds the dialog and wires its buttons. While the dialog is open isSeqMet
 * holds further taps back. OnOkPressed hashes the entry and looks it up among the accepted
 * digests, and CloseDialog returns the component to listening from the first step.
 */
#include "game/cheats/CheatUnlocker.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Screen.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "game/cheats/Sha256.h"
#include "game/ui/BackKeyStack.h"

namespace Halvex::Spiralrun {

namespace {

constexpr const char* wrongSequence = "Wrong Sequence. Try again.";
constexpr const char* wrongPassword = "Wrong Password.";

// Which band of an axis a coordinate falls in: 0 low, 1 middle, 2 high, -1 between them. Compared in
// thousandths, exactly, so a tap on a band's edge is outside it whatever the screen size.
int Band(float value, int extent) {
    // For an extent of 1000 pixels, 149 is low, 500 is middle and 851 is high, while 150, 425 and
    // 850 fall between bands and give -1.
    const double scaled = static_cast<double>(value) * 1000.0;
    const double size = extent;
    if (scaled < 150.0 * size) return 0;
    if (scaled > 425.0 * size && scaled < 575.0 * size) return 1;
    if (scaled > 850.0 * size) return 2;
    return -1;
}

}  // namespace

ENGINE_DEFINE_COMPONENT(CheatUnlocker)

void CheatUnlocker::Describe(Engine::TypeBuilder<CheatUnlocker>& type) {
    type.Name("Halvex.Spiralrun.CheatUnlocker").Field("unlockSeq", &CheatUnlocker::unlockSeq);
}

std::string CheatUnlocker::PasswordDigest(const std::string& salt, const std::string& password) {
    return Sha256::HexDigest(salt + password);
}

ScreenSide CheatUnlocker::GetTapSide(const Engine::Vector2& pos) {
    const int column = Band(pos.x, Engine::Screen::width());
    const int row = Band(pos.y, Engine::Screen::height());
    if (column < 0 || row < 0) return ScreenSide::None;
    // Rows count from the top in the enumeration, from the bottom on screen.
    return static_cast<ScreenSide>((2 - row) * 3 + column);
}

void CheatUnlocker::OnEnable() {
    isSeqMet = false;
    currentIndex = 0;
    currentTapCount = 0;
    isActive = true;
}

void CheatUnlocker::OnDisable() {
    isSeqMet = false;
    isActive = false;
}

void CheatUnlocker::OnDestroy() {
    isSeqMet = false;
    isActive = false;
}

void CheatUnlocker::Reset(bool active) {
    isActive = active;
    // Switching off keeps the progress made so far; only switching on starts the sequence again.
    if (!active) return;
    currentIndex = 0;
    currentTapCount = 0;
    isSeqMet = false;
}

void CheatUnlocker::Reset() {
    // Clears progress only, so whether taps are being watched stays as it was.
    currentIndex = 0;
    currentTapCount = 0;
}

std::optional<Engine::Vector2> CheatUnlocker::PointerDownThisFrame() {
    // The mouse is asked first and the first touch only if it reports nothing, so a frame yields
    // at most one tap.
    if (Engine::Input::GetMouseButtonDown(0)) {
        const Engine::Vector3 mouse = Engine::Input::mousePosition();
        return Engine::Vector2(mouse.x, mouse.y);
    }
    if (Engine::Input::touchCount() > 0 && Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Began) {
        return Engine::Input::GetTouch(0).position;
    }
    return std::nullopt;
}

void CheatUnlocker::OnUpdate() {
    if (!isActive || isSeqMet) return;
    if (const auto position = PointerDownThisFrame()) HandleTap(GetTapSide(*position));
}

void CheatUnlocker::HandleTap(ScreenSide side) {
    const int steps = static_cast<int>(unlockSeq.size());
    // The bounds check must come before the lookup in unlockSeq. It also makes every tap fail when
    // no sequence is configured.
    if (side == ScreenSide::None || currentIndex >= steps || side != unlockSeq[currentIndex].side) {
        FailSequence();
        return;
    }
    const int need = unlockSeq[currentIndex].tapCount;
    // A step with tapCount 2 takes two taps: the first raises the count to 1, the second to 2,
    // which moves on to the next step. A tapCount of 0 is met by the first tap, just like 1.
    if (currentTapCount < need) ++currentTapCount;
    if (currentTapCount == need) {
        ++currentIndex;
        currentTapCount = 0;
    }
    if (currentIndex == steps) AskForPassword();
}

void CheatUnlocker::FailSequence() {
    // The wrong tap is used up by the failure and does not count as the first tap of a new
    // attempt.
    OnCheatFailed.Invoke(wrongSequence);
    isSeqMet = false;
    currentIndex = 0;
    currentTapCount = 0;
    isActive = true;
}

void CheatUnlocker::AskForPassword() {
    // With nobody listening for success a password would have no effect, so no dialog opens.
    if (!OnCheatSuccess.HasSubscribers() && !OnCheatSuccessWithPassword.HasSubscribers()) return;
    isSeqMet = true;
    const auto prefab = Engine::Resources::Load("PasswordCanvas");
    if (!prefab || prefab->Root() == nullptr) {
        AbandonDialog("the \"PasswordCanvas\" resource is missing");
        return;
    }
    dialog_ = Engine::Object::Instantiate(*prefab->Root());
    Engine::Transform* background = dialog_->transform()->Find("Background");
    // Each lookup passes a null on, so one check below covers a missing background, child or
    // component.
    Engine::Transform* cancelObject = background ? background->Find("CancelButton") : nullptr;
    Engine::Transform* okObject = background ? background->Find("OkButton") : nullptr;
    Engine::Transform* inputObject = background ? background->Find("PasswordInputField") : nullptr;
    auto* cancel = cancelObject ? cancelObject->GetComponent<Engine::Button>() : nullptr;
    auto* ok = okObject ? okObject->GetComponent<Engine::Button>() : nullptr;
    auto* input = inputObject ? inputObject->GetComponent<Engine::InputField>() : nullptr;
    if (!cancel || !ok || !input) {
        AbandonDialog("\"PasswordCanvas\" lacks Background/CancelButton, OkButton or PasswordInputField");
        return;
    }
    // Added to the dialog itself, and only if no event system is current, so it goes away together
    // with the dialog.
    if (Engine::EventSystem::current() == nullptr) dialog_->AddComponent<Engine::EventSystem>();

    // The dialog outlives a disabled unlocker; its buttons must not reach a destroyed one.
    Engine::Ref<CheatUnlocker> self = this;
    Engine::Ref<Engine::InputField> field = input;
    Engine::Ref<Engine::GameObject> dialog = dialog_;
    cancel->OnClicked.Add([self, dialog] {
        if (self) {
            self->CloseDialog();
        } else if (dialog) {
            Engine::Object::Destroy(dialog.Get());
        }
    });
    ok->OnClicked.Add([self, field] {
        if (self && field) self->OnOkPressed(*field);
    });
    input->Select();
    // The back key cancels the dialog, as its cancel button does, and reaches nothing under it.
    BackKeyStack::Open(*this, [this] { CloseDialog(); });
}

void CheatUnlocker::OnOkPressed(Engine::InputField& input) {
    // Copied out because CloseDialog destroys the dialog that holds the field, and the text is
    // still needed for the last event.
    const std::string entered = input.text();
    const std::string digest = PasswordDigest(passwordSalt, entered);
    if (allPasswords_.empty() ||
        std::find(allPasswords_.begin(), allPasswords_.end(), digest) == allPasswords_.end()) {
        // The dialog stays open after a wrong password, so the player can try again.
        OnCheatFailed.Invoke(wrongPassword);
        return;
    }
    // Closing comes first, so subscribers run with the dialog released and the unlocker already
    // reset.
    CloseDialog();
    OnCheatSuccess.Invoke();
    OnCheatSuccessWithPassword.Invoke(entered);
}

// The common way out for the cancel button, the back key and an accepted password.
void CheatUnlocker::CloseDialog() {
    BackKeyStack::Close(*this);
    if (dialog_) Engine::Object::Destroy(dialog_.Get());
    dialog_.Reset();
    isSeqMet = false;
    currentIndex = 0;
    currentTapCount = 0;
    isActive = true;
}

// Both callers give up before the back key handler is opened, so there is none to close here.
// Clearing isSeqMet lets the tap sequence be tried again.
void CheatUnlocker::AbandonDialog(const std::string& problem) {
    Engine::Log::Error("cheats: cannot open the password dialog: " + problem);
    if (dialog_) Engine::Object::Destroy(dialog_.Get());
    dialog_.Reset();
    isSeqMet = false;
    currentIndex = 0;
    currentTapCount = 0;
}

}  // namespace Halvex::Spiralrun
