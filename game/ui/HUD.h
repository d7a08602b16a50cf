#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace Engine

namespace Halvex::Spiralrun {

// The in-run display: distance and speed panels, the touch-steering hint arrows
// and the 3-2-1 countdown before play resumes. Panels and arrows animate in
// scaled time; the countdown runs in real time because the game is paused while
// it shows.
class HUD : public Engine::Component {
    ENGINE_COMPONENT(HUD)
public:
    using Callback = std::function<void()>;

    static void Describe(Engine::TypeBuilder<HUD>& type);

    float showArrowsTime = 2;  // seconds the arrows stay fully visible after Show
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Text> distanceText;
    Engine::Ref<Engine::Text> speedText;
    Engine::Ref<Engine::RectTransform> distancePanel;
    Engine::Ref<Engine::RectTransform> speedPanel;
    Engine::Ref<Engine::RectTransform> leftArrow;
    Engine::Ref<Engine::RectTransform> rightArrow;
    // Scene-configured; its object is active exactly while a countdown runs.
    Engine::Ref<Engine::Text> counterText;
    int maxCounter = 0;
    // Scene-configured, when the scene shows the daily course and the ghost's gap.
    Engine::Ref<Engine::Text> courseText;
    Engine::Ref<Engine::Text> ghostText;
    Callback OnCountDownTimerComplete;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    // The pause button's press.
    void PauseGame();
    // Swells the distance once; a second call during the swell keeps the larger
    // size.
    void OnNewRecord();
    // Shows 3, 2, 1 a real second apart, then hides the number and runs
    // `OnTimerComplete` once.
    void ShowCountDownTimer(Callback OnTimerComplete);
    [[nodiscard]] bool IsCountDownTimerOn() const;
    // Stops a running countdown: the number goes and its completion never runs.
    void StopCountDownTimer();

    // One digit after the point, rounded, whatever the locale: 9.87 reads "9.9m".
    [[nodiscard]] static std::string FormatDistance(float distance);
    [[nodiscard]] static std::string FormatSpeed(float speed);

    // Says the run is today's course (`dailyDate` YYYY-MM-DD), or hides that with an empty date.
    void ShowCourse(const std::string& dailyDate);
    // Which side of the best run the gap line says the craft is on.
    enum class GapSide { Level, Ahead, Behind };
    // A gap leaves level at half a metre and comes back under a fifth of one: riding with the ghost,
    // whose track is sampled, the line holds still instead of flickering between sides.
    static constexpr float gapLeavesLevel = 0.5f;
    static constexpr float gapBackToLevel = 0.2f;

    // Metres ahead of (positive) or behind the best run, or nothing while no ghost rides.
    void ShowGhostGap(std::optional<float> metres);
    // The side a gap of `metres` shows, given the side shown before it.
    [[nodiscard]] static GapSide SideOf(float metres, GapSide shown);
    // "+12.3m AHEAD OF YOUR BEST", "4.0m BEHIND YOUR BEST" or "LEVEL WITH YOUR BEST" in the
    // player's language.
    [[nodiscard]] static std::string FormatGap(float metres, GapSide side);

private:
    void ShowArrows();
    void HideArrows();
    void ShowCounter(int value);
    Engine::Routine CountDown();

    Engine::RoutineHandle countDown_;
    GapSide gapSide_ = GapSide::Level;
};

}  // namespace Halvex::Spiralrun
