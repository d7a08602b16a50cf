/*
 * Opening the panel first draws an empty summary, then asks the game center for the real one,
 * whose callback draws again through the same Show. Show hands the summary to three independent
 * parts: the best rows, the course rows and the bar plot. Rows and bars are not created here: the
 * scene's children are filled in order or by name, and surplus ones in the best list and the plot
 * are hidden. Scene references that are not set skip their part.
 */
#include "game/ui/LeaderboardPanel.h"

#include <algorithm>
#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/RefCodec.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/TolController.h"
#include "game/services/TolGameCenter.h"
#include "game/settings/RunCourse.h"
#include "sdk/localization/Localization.h"

namespace Halvex::Spiralrun {

namespace {

constexpr const char* noScore = "\u2014";

// Gives null when the row has no child of that name or the child has no Text, which SetText takes
// as nothing to write.
Engine::Text* TextAt(Engine::GameObject& row, const std::string& name) {
    Engine::Transform* child = row.transform()->Find(name);
    return child != nullptr ? child->gameObject()->GetComponent<Engine::Text>() : nullptr;
}

void SetText(Engine::GameObject& row, const std::string& name, const std::string& text) {
    if (Engine::Text* label = TextAt(row, name)) label->text = text;
}

// The result points into `scores`, so it is valid only while that vector lives unchanged. When a
// context occurs twice, the first entry is taken.
const Platform::LeaderboardScore* Find(const std::vector<Platform::LeaderboardScore>& scores,
                                       const std::string& context) {
    const auto found = std::find_if(scores.begin(), scores.end(), [&](const Platform::LeaderboardScore& s) {
        return s.context == context;
    });
    return found != scores.end() ? &*found : nullptr;
}

std::vector<Engine::GameObject*> Children(Engine::GameObject& parent) {
    std::vector<Engine::GameObject*> children;
    for (Engine::Transform* child : parent.transform()->Children()) children.push_back(child->gameObject());
    return children;
}

}  // namespace

ENGINE_DEFINE_COMPONENT(LeaderboardPanel)

void LeaderboardPanel::Describe(Engine::TypeBuilder<LeaderboardPanel>& type) {
    type.Name("Halvex.Spiralrun.LeaderboardPanel")
        .Base<MenuPanel>()
        .Field("bestRows", &LeaderboardPanel::bestRows)
        .Field("courseBests", &LeaderboardPanel::courseBests)
        .Field("plot", &LeaderboardPanel::plot)
        .Field("plotCaption", &LeaderboardPanel::plotCaption)
        .Field("emptyMessage", &LeaderboardPanel::emptyMessage);
}

std::string LeaderboardPanel::DistanceText(std::int64_t distance) {
    // A negative distance reads as 0. Separators go in from the right, so an insertion never
    // shifts a position still to come: 1234567 is split at 4, then at 1, giving 1 234 567. Three
    // digits or fewer start at 0 or below and get none.
    std::string digits = std::to_string(std::max<std::int64_t>(distance, 0));
    // A thin space between thousands reads the same in every language the game speaks.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), "\u2009");
    return digits + " m";
}

std::string LeaderboardPanel::CourseName(const std::string& label) {
    if (label == RunCourse::easy) return Platform::Localization::GetTranslation("Menu/Easy");
    if (label == RunCourse::medium) return Platform::Localization::GetTranslation("Menu/Medium");
    if (label == RunCourse::hard) return Platform::Localization::GetTranslation("Menu/Hard");
    if (label == RunCourse::daily) return Platform::Localization::GetTranslation("Leaderboard/Daily");
    // A label without a translation is shown as it stands, and an empty one as the dash.
    return label.empty() ? noScore : label;
}

std::string LeaderboardPanel::DateText(std::int64_t startedMs) {
    // Whole seconds are enough for a date, so 1999 ms becomes second 1. UTC keeps the date the
    // same in every time zone the device may be in.
    const std::time_t seconds = static_cast<std::time_t>(startedMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

void LeaderboardPanel::OnEnable() {
    // Clears what the previous opening drew, so without a game center the panel shows its empty
    // message instead of old runs.
    Show({});
    if (TolGameCenter* center = TolGameCenter::SharedCenter()) {
        // The callback holds a Ref and tests it before use, so an answer arriving after the panel
        // is gone is dropped.
        Engine::Ref<LeaderboardPanel> self = this;
        center->LoadSummary(Tol::TolController::gameCenterMaxDistanceScoreId(),
                            [self](const Platform::LeaderboardSummary& summary) {
                                if (self) self->Show(summary);
                            });
    }
    AnalyticsManager::LogLeaderboardShownEvent(RunsShown());
    MenuPanel::OnEnable();
}

void LeaderboardPanel::Show(const Platform::LeaderboardSummary& summary) {
    runsShown_ = static_cast<int>(summary.recent.size());
    if (emptyMessage) emptyMessage->SetActive(summary.best.empty());
    ShowBest(summary);
    ShowCourseBests(summary);
    ShowPlot(summary);
}

void LeaderboardPanel::ShowBest(const Platform::LeaderboardSummary& summary) {
    if (!bestRows) return;
    const std::vector<Engine::GameObject*> rows = Children(*bestRows);
    // The scene's row count is the limit: with ten rows and three runs, places 0 to 2 are filled
    // and the other seven rows hidden, while an eleventh run would not be shown.
    for (std::size_t place = 0; place < rows.size(); ++place) {
        Engine::GameObject& row = *rows[place];
        row.SetActive(place < summary.best.size());
        if (place >= summary.best.size()) continue;
        const Platform::LeaderboardScore& run = summary.best[place];
        SetText(row, "Rank", std::to_string(place + 1) + ".");
        SetText(row, "Distance", DistanceText(run.score));
        SetText(row, "Course", CourseName(run.context));
        SetText(row, "Date", DateText(run.startedMs));
    }
}

void LeaderboardPanel::ShowCourseBests(const Platform::LeaderboardSummary& summary) {
    if (!courseBests) return;
    for (Engine::GameObject* row : Children(*courseBests)) {
        // The row named "today" reads the daily course from today's list; the other rows look up
        // their own name as the context in the all-time bests.
        const bool today = row->name() == "today";
        const Platform::LeaderboardScore* best =
            today ? Find(summary.bestToday, RunCourse::daily) : Find(summary.bestPerContext, row->name());
        SetText(*row, "Value", best != nullptr ? DistanceText(best->score) : noScore);
    }
}

void LeaderboardPanel::ShowPlot(const Platform::LeaderboardSummary& summary) {
    if (!plot) return;
    // Starting at 1 keeps the division below from dividing by zero when the scores are all 0.
    std::int64_t highest = 1;
    for (const auto& run : summary.recent) highest = std::max(highest, run.score);
    const auto* area = dynamic_cast<const Engine::RectTransform*>(plot->transform());
    // Without a RectTransform the height is 0, and the bars fall back to their minimum.
    const float fullHeight = area != nullptr ? area->sizeDelta().y : 0.0f;
    const std::vector<Engine::GameObject*> bars = Children(*plot);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        bars[i]->SetActive(i < summary.recent.size());
        if (i >= summary.recent.size()) continue;
        auto* bar = dynamic_cast<Engine::RectTransform*>(bars[i]->transform());
        if (bar == nullptr) continue;
        // Every run gets a sliver at least, so a short one still shows it was played.
        const float share = static_cast<float>(summary.recent[i].score) / static_cast<float>(highest);
        // With a plot 200 high and a highest score of 1000, a run of 500 gets a bar of 100, while
        // a run of 10 would get 2 and is raised to 4. The width stays as the scene set it.
        bar->sizeDelta({bar->sizeDelta().x, std::max(4.0f, share * fullHeight)});
    }
    // With no runs `highest` is still its starting 1, so the caption is blanked rather than
    // reading "1 m".
    if (plotCaption) plotCaption->text = summary.recent.empty() ? "" : DistanceText(highest);
}

}  // namespace Halvex::Spiralrun
