/*
 * Looks up the two views and their texts once at creation, then on a forward Show chooses a view
 * by comparing the run's distance with the stored record. The numbers run up from zero as delayed
 * tweens, and each finished count starts a second tween that kicks the text's scale. The tweens
 * outlive the call that starts them, so they hold references and test them before writing. The
 * record has to be stored before the screen is shown, since the choice rests on it.
 */
#include "game/ui/RestartMenu.h"

#include <fmt/format.h>

#include <cmath>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/settings/RunRecord.h"
#include "game/tween/SimpleTweener.h"
#include "game/ui/RunControl.h"
#include "game/world/LevelManager.h"

namespace Halvex::Spiralrun {

using Engine::Ref;
using Engine::Text;
using SimpleTween::Easing;
using SimpleTween::SimpleTweener;

namespace {

constexpr float countUpTime = 0.5f;
// The delays stagger the two counts: the distance runs from 0.2 to 0.7 seconds and the record from
// 0.5 to 1.0, so the second starts before the first has arrived.
constexpr float firstCountDelay = 0.2f;
constexpr float recordCountDelay = 0.5f;
constexpr float kickAmount = 1.5f;
constexpr float numberKickTime = 0.3f;
constexpr float newRecordKickTime = 0.5f;

// A missing child and a missing component end in the same error, which names the menu's path, the
// type and the child, so a broken layout shows at creation and not at the first game over.
template <typename T>
T& RequireChild(const RestartMenu& menu, std::string_view path) {
    const Engine::Transform* child = menu.transform()->Find(path);
    T* found = child != nullptr ? child->GetComponent<T>() : nullptr;
    if (found == nullptr) {
        throw Engine::NullReferenceError("RestartMenu '" + menu.gameObject()->Path() + "' needs a " +
                                         T::StaticType().name + " on its child '" + std::string(path) + "'");
    }
    return *found;
}

// Neither view is deactivated here; alpha alone decides which is seen. Both are set each time, or
// the view of an earlier run would show through.
void ShowView(Engine::CanvasGroup& shown, Engine::CanvasGroup& hidden) {
    shown.alpha = 1;
    hidden.alpha = 0;
}

}  // namespace

ENGINE_DEFINE_COMPONENT(RestartMenu)

void RestartMenu::Describe(Engine::TypeBuilder<RestartMenu>& type) {
    type.Name("Halvex.Spiralrun.RestartMenu")
        .Base<MenuScreen>()
        .Method("ContinueWithAdvert", &RestartMenu::ContinueWithAdvert)
        .Method("OnShowMainMenu", &RestartMenu::OnShowMainMenu);
}

void RestartMenu::ContinueWithAdvert() {
    RunControl::Current().ContinueWithAdvert();
}

void RestartMenu::OnShowMainMenu() {
    RunControl::Current().OnShowMainMenu();
}

void RestartMenu::OnCreate() {
    MenuScreen::OnCreate();
    // The helpers of Show dereference the views without a test, which relies on RequireChild
    // throwing instead of yielding null.
    normalScreen = &RequireChild<Engine::CanvasGroup>(*this, "Panel/NormalScreen");
    newRecordScreen = &RequireChild<Engine::CanvasGroup>(*this, "Panel/NewRecordScreen");
    distanceText = &RequireChild<Text>(*this, "Panel/NormalScreen/DistanceMeters");
    oldRecordText = &RequireChild<Text>(*this, "Panel/NormalScreen/RecordMeters");
    newRecordText = &RequireChild<Text>(*this, "Panel/NewRecordScreen/NewRecordMeters");
}

void RestartMenu::Show(float fade, TransitionDirection direction, SimpleTween::Callback callback) {
    if (direction == TransitionDirection::Forward) {
        const float distance = LevelManager::instance->TotalDistance();
        const float record = RunRecord::Distance();
        // The controller has already stored a record-setting run's distance, so
        // equality means a new record.
        if (distance == record) {
            // The exact floats are compared, not the shown text: against a record of 250.5, a run
            // of 250.4 takes the other branch although both read "251m".
            ShowNewRecord(record);
        } else {
            ShowDistanceAndRecord(distance, record);
        }
    }
    MenuScreen::Show(fade, TransitionDirection::Forward, std::move(callback));
}

void RestartMenu::ShowNewRecord(float record) {
    ShowView(*newRecordScreen, *normalScreen);
    CountUp(newRecordText, record, firstCountDelay, newRecordKickTime);
}

void RestartMenu::ShowDistanceAndRecord(float distance, float record) {
    ShowView(*normalScreen, *newRecordScreen);
    CountUp(distanceText, distance, firstCountDelay, numberKickTime);
    CountUp(oldRecordText, record, recordCountDelay, numberKickTime);
}

// Fire and forget: hiding the screen early lets the count run out on the
// inactive screen.
void RestartMenu::CountUp(const Ref<Text>& text, float to, float delay, float kickTime) {
    // The constant getter starts the count at 0 and not at the number an earlier run left in the
    // text.
    SimpleTweener::AddTween<float>([] { return 0.0f; },
                                   [text](float value) {
                                       if (Text* target = text.Get()) target->text = FormatMeters(value);
                                   },
                                   to, countUpTime)
        ->Delay(delay)
        ->OnCompleted([text, kickTime] {
            // The text may be gone by the time its count ends, so it is tested before its
            // transform is read.
            if (text) KickItem(text->transform(), kickAmount, kickTime);
        });
}

void RestartMenu::KickItem(const Ref<Engine::Transform>& item, float amount, float time) {
    // Read once, this scale is both the tween's start and the base of its peak: an item resting at
    // 1 is tweened toward 1.5, one resting at 2 toward 3.
    const Engine::Vector3 start = item->localScale();
    SimpleTweener::AddTween<Engine::Vector3>([start] { return start; },
                                             [item](Engine::Vector3 value) {
                                                 if (Engine::Transform* target = item.Get())
                                                     target->localScale(value);
                                             },
                                             start * amount, time)
        ->Ease(Easing::EaseKick);
}

// The rounding up happens before formatting, which by itself would round 9.01 to 9; the value is
// then whole and prints without decimals.
std::string RestartMenu::FormatMeters(float value) {
    // Formatted as a float: a cast of a value beyond the integer range would be undefined. Adding zero
    // turns the -0 of a small negative value into 0.
    return fmt::format("{:.0f}m", std::ceil(value) + 0.0f);
}

}  // namespace Halvex::Spiralrun
