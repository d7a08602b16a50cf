#include "game/ui/BackKeyStack.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/MaxAdsManager.h"
#include "sdk/review/RatingSheet.h"
#include "sdk/share/SharePopup.h"

namespace Halvex::Spiralrun {

namespace {

struct Opened {
    Engine::Ref<Engine::Component> owner;
    std::function<void()> onBackKey;
};

std::vector<Opened>& Stack() {
    static std::vector<Opened> stack;
    return stack;
}

// Owners destroyed without closing (a scene unloaded under a dialog) hold nothing.
void Prune() {
    std::erase_if(Stack(), [](const Opened& opened) { return !opened.owner; });
}

}  // namespace

void BackKeyStack::Open(Engine::Component& owner, std::function<void()> onBackKey) {
    Stack().push_back({&owner, std::move(onBackKey)});
}

void BackKeyStack::Close(const Engine::Component& owner) {
    std::erase_if(Stack(), [&](const Opened& opened) { return opened.owner.Get() == &owner; });
    Prune();
}

bool BackKeyStack::Offer() {
    if (MaxAdsManager::IsShowingRewardedVideo()) return true;
    if (Platform::SharePopup::CloseShown() || Platform::RatingSheet::DismissShown()) return true;
    Prune();
    if (Stack().empty()) return false;
    // A copy: the answer usually closes its owner, which takes it off the stack.
    const std::function<void()> answer = Stack().back().onBackKey;
    answer();
    return true;
}

bool BackKeyStack::AnyOpen() {
    Prune();
    return !Stack().empty();
}

}  // namespace Halvex::Spiralrun
