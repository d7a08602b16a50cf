#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "game/ui/MenuPanel.h"
#include "sdk/gameservices/LeaderboardSummary.h"

namespace Engine {
class Text;
}  // namespace Engine

namespace Halvex::Spiralrun {

// The desktop's leaderboard screen: the ten best runs (distance, course, date), the best of each
// difficulty, today's daily best, and the distances of the last thirty runs as bars. Filled from the
// local leaderboard whenever it opens.
class LeaderboardPanel : public MenuPanel {
    ENGINE_COMPONENT(LeaderboardPanel)
public:
    static void Describe(Engine::TypeBuilder<LeaderboardPanel>& type);

    // One row per place, best first, each with the Texts "Rank", "Distance", "Course" and "Date".
    Engine::Ref<Engine::GameObject> bestRows;
    // The "Value" Text of each course's row shows its best; the rows are named by course label
    // ("easy", "medium", "hard"), and "today" shows today's daily best.
    Engine::Ref<Engine::GameObject> courseBests;
    // One bar (an Image) per run of the last thirty, oldest on the left; the bars' full height is the
    // plot's height and stands for `plotCaption`'s distance.
    Engine::Ref<Engine::GameObject> plot;
    Engine::Ref<Engine::Text> plotCaption;
    // Shown instead of the rows while no run is kept.
    Engine::Ref<Engine::GameObject> emptyMessage;

    // What the panel shows; also what the local leaderboard answers.
    void Show(const Platform::LeaderboardSummary& summary);
    [[nodiscard]] int RunsShown() const { return runsShown_; }

    // "12 345 m" as the panel writes distances.
    [[nodiscard]] static std::string DistanceText(std::int64_t distance);
    // The course's name in the player's language.
    [[nodiscard]] static std::string CourseName(const std::string& label);
    // The run's start as a UTC date, "2024-03-10".
    [[nodiscard]] static std::string DateText(std::int64_t startedMs);

    // Fills the panel and says how many runs it shows to the analytics.
    void OnEnable() override;

private:
    void ShowBest(const Platform::LeaderboardSummary& summary);
    void ShowCourseBests(const Platform::LeaderboardSummary& summary);
    void ShowPlot(const Platform::LeaderboardSummary& summary);

    int runsShown_ = 0;
};

}  // namespace Halvex::Spiralrun
