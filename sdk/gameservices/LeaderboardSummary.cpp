/*
 * Merges one run into standings that are already in memory. Include offers the run to every list,
 * and each keeps its own order and limit. The best and recent lists recognise a run by its id or
 * start and raise its score in place, while the lists per context hold one run for each context
 * name. The context and recent lists must arrive sorted, since their places are found by binary
 * search.
 */
#include "sdk/gameservices/LeaderboardSummary.h"

#include <algorithm>

namespace Platform {

namespace {

// A run known only by its start has no id: its start names it.
bool SameRun(const LeaderboardScore& a, const LeaderboardScore& b) {
    // When only one of the two has an id, the ids differ and they count as separate runs, even
    // with the same start.
    return a.runId.empty() && b.runId.empty() ? a.startedMs == b.startedMs : a.runId == b.runId;
}

// Raises the run's score where `runs` has it already; false when it has not.
bool RaiseShown(std::vector<LeaderboardScore>& runs, const LeaderboardScore& run) {
    const auto found = std::find_if(runs.begin(), runs.end(),
                                    [&](const LeaderboardScore& shown) { return SameRun(shown, run); });
    if (found == runs.end()) return false;
    found->score = std::max(found->score, run.score);
    return true;
}

// Ordered as the leaderboard orders them: by score, the earlier first among equals.
bool Better(const LeaderboardScore& a, const LeaderboardScore& b) {
    return a.score != b.score ? a.score > b.score : a.startedMs < b.startedMs;
}

void IncludeBest(std::vector<LeaderboardScore>& best, const LeaderboardScore& run) {
    // A raised score can move a run up, so the list is sorted in both cases, and before the cut,
    // which drops the worst.
    if (!RaiseShown(best, run)) best.push_back(run);
    std::stable_sort(best.begin(), best.end(), Better);
    if (best.size() > LeaderboardSummary::bestCount) best.resize(LeaderboardSummary::bestCount);
}

// One per context, by context name.
void IncludeContextBest(std::vector<LeaderboardScore>& bests, const LeaderboardScore& run) {
    const auto found =
        std::lower_bound(bests.begin(), bests.end(), run.context,
                         [](const LeaderboardScore& s, const std::string& c) { return s.context < c; });
    // `found` is also the place that keeps the names in order. On an equal score the run already
    // shown stays.
    if (found == bests.end() || found->context != run.context) {
        bests.insert(found, run);
        if (bests.size() > LeaderboardSummary::contextCount) bests.resize(LeaderboardSummary::contextCount);
    } else if (run.score > found->score) {
        *found = run;
    }
}

void IncludeRecent(std::vector<LeaderboardScore>& recent, const LeaderboardScore& run) {
    if (RaiseShown(recent, run)) return;
    // Goes after runs with the same start; the trim then takes the oldest from the front.
    const auto later =
        std::upper_bound(recent.begin(), recent.end(), run.startedMs,
                         [](std::int64_t ms, const LeaderboardScore& s) { return ms < s.startedMs; });
    recent.insert(later, run);
    if (recent.size() > LeaderboardSummary::recentCount)
        recent.erase(recent.begin(), recent.end() - LeaderboardSummary::recentCount);
}

}  // namespace

void LeaderboardSummary::Include(const LeaderboardScore& run, std::int64_t nowMs) {
    IncludeBest(best, run);
    IncludeContextBest(bestPerContext, run);
    const std::int64_t today = DayStart(nowMs);
    if (run.startedMs >= today && run.startedMs < today + dayMs) IncludeContextBest(bestToday, run);
    IncludeRecent(recent, run);
}

std::int64_t LeaderboardSummary::DayStart(std::int64_t ms) {
    // The second remainder keeps the offset positive before 1970: for -1 it is dayMs - 1, which
    // gives -dayMs, where a plain remainder would give 0.
    return ms - ((ms % dayMs) + dayMs) % dayMs;
}

}  // namespace Platform
