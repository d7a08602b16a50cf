/*
 * Shows the run's distance, speed, course and ghost gap, and plays the arrow hints and the
 * countdown. OnStart looks up the widgets and leaves the object inactive at alpha 0, so it has to
 * run before Show, which slides the panels in and activates the object. OnUpdate then refreshes
 * the numbers, and Hide fades the group out and deactivates the object once the fade completes.
 * The animations are tweens on scaled time that SimpleTweener advances, whereas the countdown is a
 * routine of this component that waits in real time and so goes on at time scale 0.
 */
#include "game/ui/HUD.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/RefCodec.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/system/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerControl.h"
#include "game/tween/SimpleTweener.h"
#include "game/ui/RunControl.h"
#include "game/world/LevelManager.h"
#include "sdk/localization/Localization.h"

namespace Halvex::Spiralrun {

using Engine::CanvasGroup;
using Engine::Color;
using Engine::Image;
using Engine::RectTransform;
using Engine::Ref;
using Engine::Text;
using Engine::Vector2;
using Engine::Vector3;
using SimpleTween::Easing;
using SimpleTween::SimpleTweener;
using SimpleTween::Tween;

namespace {

constexpr float panelTime = 0.5f;
// The arrows come to rest 0.3 + 0.5 = 0.8 seconds after Show. A showArrowsTime below that starts
// their fade while they are still sliding, since both delays count from the same moment.
constexpr float arrowSlideDelay = 0.3f;
constexpr float arrowSlideTime = 0.5f;
constexpr float arrowFadeTime = 0.6f;
constexpr float recordKickTime = 0.5f;
constexpr int countDownFrom = 3;

// A HUD missing one of its widgets is switched off, so the scene error is
// reported once.
template <typename T>
T& Require(HUD& hud, T* found, std::string_view where) {
    // The HUD is disabled before the throw, because the exception leaves no later chance to do it.
    if (found == nullptr) {
        hud.enabled(false);
        throw Engine::NullReferenceError("HUD '" + hud.gameObject()->Path() + "' needs a " +
                                         T::StaticType().name + " " + std::string(where) +
                                         "; the HUD stays off");
    }
    return *found;
}

// A missing child and a child without the component both arrive at Require as null, so they give
// the same error, which names the path.
template <typename T>
T& RequireWidget(HUD& hud, std::string_view path) {
    const Engine::Transform* child = hud.transform()->Find(path);
    return Require(hud, child != nullptr ? child->GetComponent<T>() : nullptr,
                   "on its child '" + std::string(path) + "'");
}

// The panel a HUD text sits on shows and hides with it.
void ShowPanelOf(const Ref<Text>& text, bool shown) {
    if (!text) return;
    Engine::Transform* panel = text->transform()->parent();
    (panel != nullptr ? panel->gameObject() : text->gameObject())->SetActive(shown);
}

// Asked anew on each call and not cached, so a replaced craft is picked up at once.
PlayerControl& Craft() {
    PlayerControl* craft = LevelManager::Player();
    if (craft == nullptr) throw Engine::NullReferenceError("HUD: the level has no craft");
    return *craft;
}

// The tweens write through weak references, so one outliving its widget writes
// nothing.
std::shared_ptr<Tween> Move(const Ref<RectTransform>& item, Vector2 from, Vector2 to, float duration) {
    // The getter returns the given start, not the item's present position. AddTween writes that
    // start immediately, so the item jumps to `from` even when a Delay is chained on afterwards.
    return SimpleTweener::AddTween<Vector2>([from] { return from; },
                                            [item](Vector2 value) {
                                                if (RectTransform* target = item.Get())
                                                    target->anchoredPosition(value);
                                            },
                                            to, duration);
}

std::shared_ptr<Tween> Scale(const Ref<Engine::Transform>& item, Vector3 from, Vector3 to, float duration) {
    return SimpleTweener::AddTween<Vector3>([from] { return from; },
                                            [item](Vector3 value) {
                                                if (Engine::Transform* target = item.Get())
                                                    target->localScale(value);
                                            },
                                            to, duration);
}

std::shared_ptr<Tween> Tint(const Ref<Image>& image, Color to, float duration) {
    // Starts from the colour the image has now, so a caller wanting another start sets it first.
    // The getter runs once, inside AddTween, which is why only the setter checks that the image
    // still exists.
    return SimpleTweener::AddTween<Color>([image] { return image->color; },
                                          [image](Color value) {
                                              if (Image* target = image.Get()) target->color = value;
                                          },
                                          to, duration);
}

// Starts from the present alpha, so a fade begun halfway through another does not jump to a fixed
// value.
std::shared_ptr<Tween> Fade(const Ref<CanvasGroup>& group, float to, float duration) {
    return SimpleTweener::AddTween<float>([group] { return group->alpha; },
                                          [group](float value) {
                                              if (CanvasGroup* target = group.Get()) target->alpha = value;
                                          },
                                          to, duration);
}

Image& ArrowImage(const Ref<RectTransform>& arrow) {
    Image* image = arrow->GetComponent<Image>();
    if (image == nullptr) {
        throw Engine::NullReferenceError("HUD arrow '" + arrow->gameObject()->Path() + "' has no Image");
    }
    return *image;
}

}  // namespace

ENGINE_DEFINE_COMPONENT(HUD)

void HUD::Describe(Engine::TypeBuilder<HUD>& type) {
    type.Name("Halvex.Spiralrun.HUD")
        .Field("showArrowsTime", &HUD::showArrowsTime)
        .Field("counterText", &HUD::counterText)
        .Field("distanceText", &HUD::distanceText)
        .Field("speedText", &HUD::speedText)
        .Field("courseText", &HUD::courseText)
        .Field("ghostText", &HUD::ghostText)
        .Method("Show", &HUD::Show)
        .Method("Hide", &HUD::Hide)
        .Method("PauseGame", &HUD::PauseGame);
}

void HUD::PauseGame() {
    RunControl::Current().PauseGame();
}

void HUD::OnStart() {
    // The distance and speed are found at their usual places when the scene does not name them.
    if (!distanceText) distanceText = &RequireWidget<Text>(*this, "DistancePanel/Distance");
    if (!speedText) speedText = &RequireWidget<Text>(*this, "SpeedPanel/Speed");
    distancePanel = &RequireWidget<RectTransform>(*this, "DistancePanel");
    speedPanel = &RequireWidget<RectTransform>(*this, "SpeedPanel");
    leftArrow = &RequireWidget<RectTransform>(*this, "LeftArrow");
    rightArrow = &RequireWidget<RectTransform>(*this, "RightArrow");
    ShowCourse({});
    ShowGhostGap(std::nullopt);
    // Looked up on the HUD's own object, so this one alpha covers all the panels when Show and
    // Hide fade it.
    canvasGroup = &Require(*this, GetComponent<CanvasGroup>(), "on its own object");
    canvasGroup->alpha = 0;
    // Comes last, once every widget is found; Show switches the object on again.
    gameObject()->SetActive(false);
}

void HUD::OnUpdate() {
    distanceText->text = FormatDistance(LevelManager::instance->TotalDistance());
    speedText->text = FormatSpeed(Craft().Speed());
}

void HUD::OnDestroy() {
    // Stopped and cleared together, so a countdown cut short by the HUD's destruction never
    // reports completion.
    StopRoutine(countDown_);
    OnCountDownTimerComplete = nullptr;
}

// The panels jump to their start positions and slide in while the group fades up from its present
// alpha. Arrows appear on every non-mobile platform, and on mobile only when the craft is steered
// by touch.
void HUD::Show() {
    Move(distancePanel, {-80, 0}, {0, -67}, panelTime);
    Move(speedPanel, {80, 0}, {0, -67}, panelTime);
    Fade(canvasGroup, 1, panelTime);
    gameObject()->SetActive(true);
    if (!Engine::Application::isMobilePlatform() || Craft().inputMode == MobileInputMode::Touch) {
        ShowArrows();
    } else {
        HideArrows();
    }
}

void HUD::ShowArrows() {
    Move(leftArrow, {0, 180}, {150, 180}, arrowSlideTime)->Delay(arrowSlideDelay);
    Move(rightArrow, {0, 180}, {-150, 180}, arrowSlideTime)->Delay(arrowSlideDelay);
    Image& left = ArrowImage(leftArrow);
    Image& right = ArrowImage(rightArrow);
    // White has to be set before Tint is called, because Tint takes the current colour as its
    // start. After an earlier showing the arrows are still clear, and fading clear to clear would
    // show nothing.
    left.color = Color::White();
    right.color = Color::White();
    // Growing and fading share the same delay and length, so each arrow swells to double size as
    // it vanishes. Creating the tween also resets the scale to 1 at once, undoing the 2 left by an
    // earlier showing.
    Scale(leftArrow, {1, 1, 1}, {2, 2, 2}, arrowFadeTime)->Delay(showArrowsTime);
    Scale(rightArrow, {1, 1, 1}, {2, 2, 2}, arrowFadeTime)->Delay(showArrowsTime);
    Tint(&left, Color::Clear(), arrowFadeTime)->Delay(showArrowsTime);
    Tint(&right, Color::Clear(), arrowFadeTime)->Delay(showArrowsTime);
}

// Tilt steering needs no hint; nothing shows the arrows again in this scene.
void HUD::HideArrows() {
    leftArrow->gameObject()->SetActive(false);
    rightArrow->gameObject()->SetActive(false);
}

void HUD::Hide() {
    Move(distancePanel, {0, 0}, {-80, 0}, panelTime)->Ease(Easing::EaseIn);
    Move(speedPanel, {0, 0}, {80, 0}, panelTime)->Ease(Easing::EaseIn);
    // Held as a weak reference, because the tween belongs to the runner and can finish after the
    // HUD is gone.
    const Ref<Engine::GameObject> self = gameObject();
    Fade(canvasGroup, 0, panelTime)->Ease(Easing::EaseIn)->OnCompleted([self] {
        if (Engine::GameObject* hud = self.Get()) hud->SetActive(false);
    });
}

// EaseKick ends at blend 0, so the text returns to the scale it started from. From scale 1 it
// peaks at 1.5 after 30% of the time, 0.15 seconds, and is back at 1 after 0.5.
void HUD::OnNewRecord() {
    const Ref<Engine::Transform> item = distanceText->transform();
    Scale(item, item->localScale(), {1.5f, 1.5f, 1.5f}, recordKickTime)->Ease(Easing::EaseKick);
}

void HUD::ShowCountDownTimer(Callback onTimerComplete) {
    OnCountDownTimerComplete = std::move(onTimerComplete);
    maxCounter = countDownFrom;
    counterText->gameObject()->SetActive(true);
    ShowCounter(maxCounter);
    // The old routine must go before a new one starts: both would lower the same maxCounter and
    // the count would run too fast. Its callback has already been replaced above, so it is dropped
    // without being called.
    if (countDown_.IsRunning()) StopRoutine(countDown_);
    countDown_ = StartRoutine(CountDown());
}

// Cancels the countdown without calling its callback.
void HUD::StopCountDownTimer() {
    StopRoutine(countDown_);
    OnCountDownTimerComplete = nullptr;
    counterText->gameObject()->SetActive(false);
}

bool HUD::IsCountDownTimerOn() const {
    // The counter's active flag is the only record of a countdown. It is cleared before the
    // completion callback runs, so that callback already reads false here.
    return counterText->gameObject()->activeSelf();
}

void HUD::ShowCounter(int value) {
    counterText->text = std::to_string(value);
}

// Started at 3, it shows 2 and 1 a second apart, and at the third second writes 0, hides the
// counter and calls back, so the 0 is not left on screen.
Engine::Routine HUD::CountDown() {
    while (maxCounter > 0) {
        co_await Engine::WaitForSecondsRealtime(1);
        --maxCounter;
        ShowCounter(maxCounter);
        if (maxCounter <= 0) {
            counterText->gameObject()->SetActive(false);
            // Taken out before the call, so a countdown restarted from the callback
            // keeps its own.
            if (Callback complete = std::exchange(OnCountDownTimerComplete, nullptr)) complete();
        }
    }
}

std::string HUD::FormatDistance(float distance) {
    return fmt::format("{:.1f}m", distance);
}

std::string HUD::FormatSpeed(float speed) {
    return fmt::format("{:.1f}m/s", speed);
}

void HUD::ShowCourse(const std::string& dailyDate) {
    // An empty date means the run is not a daily one and hides the panel. A scene without the
    // course text is accepted.
    ShowPanelOf(courseText, !dailyDate.empty());
    if (courseText && !dailyDate.empty())
        courseText->text = Platform::Localization::GetTranslation("Hud/DailyRun") + " " + dailyDate;
}

void HUD::ShowGhostGap(std::optional<float> metres) {
    ShowPanelOf(ghostText, metres.has_value());
    // The side shown last feeds into the next choice. Losing the gap resets it to Level, so a
    // returning ghost must pass the outer threshold again.
    gapSide_ = metres ? SideOf(*metres, gapSide_) : GapSide::Level;
    if (ghostText && metres) ghostText->text = FormatGap(*metres, gapSide_);
}

// Keeps the label from flickering near a threshold: a side is entered at gapLeavesLevel but held
// until the gap falls inside gapBackToLevel, which works only while the latter is the smaller. A
// swing from far ahead to far behind falls through the first two checks and changes side directly,
// without passing through Level.
HUD::GapSide HUD::SideOf(float metres, GapSide shown) {
    if (shown == GapSide::Ahead && metres >= gapBackToLevel) return GapSide::Ahead;
    if (shown == GapSide::Behind && metres <= -gapBackToLevel) return GapSide::Behind;
    if (metres >= gapLeavesLevel) return GapSide::Ahead;
    if (metres <= -gapLeavesLevel) return GapSide::Behind;
    return GapSide::Level;
}

std::string HUD::FormatGap(float metres, GapSide side) {
    using Platform::Localization;
    // Level shows the translated term alone, without a number.
    if (side == GapSide::Level) return Localization::GetTranslation("Hud/GhostLevel");
    const bool ahead = side == GapSide::Ahead;
    const std::string term = Localization::GetTranslation(ahead ? "Hud/GhostAhead" : "Hud/GhostBehind");
    // The number is absolute and the term names the side: 2.34 metres ahead gives "+2.3m" followed
    // by the translated term.
    return fmt::format("{}{:.1f}m {}", ahead ? "+" : "", std::abs(metres), term);
}

}  // namespace Halvex::Spiralrun
