/*
 * Passes the game's requests to the platform's game services layer and turns the texts that come
 * back into status, player fields and events. The first instance to claim sharedInstance is the
 * one that subscribes to the layer, from OnEnable until OnDisable. Requests check the platform
 * first and are dropped where it doesn't match. Answers arrive separately through the handlers,
 * which update currentStatus or the player's fields, or raise the GC events for the game's
 * subscribers.
 */
#include "game/services/TolGameCenter.h"

#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Application.h"
#include "game/settings/RunCourse.h"
#include "sdk/PlatformServices.h"
#include "sdk/gameservices/GameServicesLayer.h"

namespace {

Platform::GameServicesLayer& Layer() {
    return Platform::PlatformServices::GameServices();
}

// Every piece between underscores, empty ones included ("a_" gives "a" and "").
std::vector<std::string> SplitAtUnderscores(const std::string& text) {
    // Starting with one empty piece keeps back() valid from the first character and means the
    // result is never empty: "12_ab" fills "12", then opens a second piece for "ab".
    std::vector<std::string> pieces(1);
    for (const char c : text) {
        if (c == '_') {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

}  // namespace

Engine::Ref<TolGameCenter> TolGameCenter::sharedInstance;

ENGINE_DEFINE_COMPONENT(TolGameCenter)

void TolGameCenter::Describe(Engine::TypeBuilder<TolGameCenter>& type) {
    type.Name("TolGameCenter")
        .Method("Authenticate", &TolGameCenter::Authenticate)
        .Method("ShowAchievements", &TolGameCenter::ShowAchievements)
        .Method("IsAuthenticated", &TolGameCenter::IsAuthenticated)
        .Method("ScoreSubmitted", &TolGameCenter::ScoreSubmitted)
        .Method("AchievementSubmitted", &TolGameCenter::AchievementSubmitted)
        .Method("AchievementReset", &TolGameCenter::AchievementReset)
        .Method("SetVariables", &TolGameCenter::SetVariables);
}

void TolGameCenter::OnCreate() {
    ClaimSharedInstance();
}

// Claims again because the earlier holder may have gone since OnCreate. An instance that isn't the
// shared one leaves without subscribing, so one result is not handled twice, and listening_ stops
// the holder from subscribing a second time.
void TolGameCenter::OnEnable() {
    ClaimSharedInstance();
    if (sharedInstance.Get() != this || listening_) return;
    listening_ = true;
    Layer().OnAuthenticated.Add(this, &TolGameCenter::IsAuthenticated);
    Layer().OnScoreSubmitted.Add(this, &TolGameCenter::ScoreSubmitted);
    Layer().OnAchievementSubmitted.Add(this, &TolGameCenter::AchievementSubmitted);
    Layer().OnAchievementsReset.Add(this, &TolGameCenter::AchievementReset);
    Layer().OnPlayerVariables.Add(this, &TolGameCenter::SetVariables);
}

// Keeps the object across scene loads, and with it the subscriptions and the player's fields.
void TolGameCenter::OnStart() {
    Engine::SceneManager::DontDestroyOnLoad(*gameObject());
}

// Mirrors OnEnable: an event added there must be removed here, or the layer would go on calling a
// component that is disabled or destroyed. Instances that never subscribed return at once.
// sharedInstance is not cleared.
void TolGameCenter::OnDisable() {
    if (!listening_) return;
    listening_ = false;
    Layer().OnAuthenticated.RemoveAll(this);
    Layer().OnScoreSubmitted.RemoveAll(this);
    Layer().OnAchievementSubmitted.RemoveAll(this);
    Layer().OnAchievementsReset.RemoveAll(this);
    Layer().OnPlayerVariables.RemoveAll(this);
}

// The first claim wins; a later instance takes over only once the Ref no longer answers for the
// earlier one.
void TolGameCenter::ClaimSharedInstance() {
    if (!sharedInstance) sharedInstance = this;
}

bool TolGameCenter::OnIos() {
    return Engine::Application::platform() == Engine::RuntimePlatform::iOS;
}

// Whatever is not mobile counts as a desktop, so on Android both this and OnIos are false and
// requests fall through.
bool TolGameCenter::OnDesktop() {
    return !Engine::Application::isMobilePlatform();
}

void TolGameCenter::Authenticate() {
    if (!OnIos()) return;
    // A repeated request keeps an authenticated status, so IsGameCenterAuthenticated doesn't turn
    // false while the new answer is pending.
    if (currentStatus != GCStatus::kGCAuthenticated) currentStatus = GCStatus::kGCAuthenticating;
    Layer().Authenticate();
}

void TolGameCenter::ShowLeaderboard(const std::string& leadboardId) {
    if (OnIos()) Layer().ShowLeaderboard(leadboardId);
}

void TolGameCenter::ShowAchievements() {
    if (OnIos()) Layer().ShowAchievements();
}

void TolGameCenter::ResetAchievements() {
    if (OnIos()) Layer().ResetAchievements();
}

// The desktop's leaderboard keeps each run with its course, so a continued run is one entry.
void TolGameCenter::SubmitScore(int score, const std::string& leaderboardId) {
    if (OnIos()) {
        Layer().SubmitScore(score, leaderboardId);
    } else if (OnDesktop()) {
        // The course label, start time and run id are read from RunCourse at this moment, so
        // submit while it still describes the run that earned the score.
        Layer().SubmitRunScore(
            {score, Halvex::Spiralrun::RunCourse::Label(), Halvex::Spiralrun::RunCourse::StartedMs(),
             Halvex::Spiralrun::RunCourse::RunId()},
            leaderboardId);
    }
}

void TolGameCenter::LoadSummary(const std::string& leaderboardId,
                                std::function<void(const Platform::LeaderboardSummary&)> done) {
    // Elsewhere `done` is dropped without being called, so a caller must not wait for it.
    if (OnDesktop()) Layer().LoadSummary(leaderboardId, std::move(done));
}

// Unlike SubmitScore, this and the submissions below have no desktop path.
void TolGameCenter::SubmitIncrementalScore(int score, const std::string& leaderboardId) {
    if (OnIos()) Layer().SubmitIncrementalScore(score, leaderboardId);
}

void TolGameCenter::SubmitFloatScore(float score, int decimals, const std::string& leaderboardId) {
    if (OnIos()) Layer().SubmitFloatScore(score, decimals, leaderboardId);
}

void TolGameCenter::SubmitFloatIncrementalScore(float score, int decimals, const std::string& leaderboardId) {
    if (OnIos()) Layer().SubmitFloatIncrementalScore(score, decimals, leaderboardId);
}

void TolGameCenter::SubmitAchievement(int percantage, const std::string& achivementId, bool showBanner) {
    if (OnIos()) Layer().SubmitAchievement(percantage, achivementId, showBanner);
}

// Handles the layer's answer rather than asking a question: an empty text means success, anything
// else is the error.
void TolGameCenter::IsAuthenticated(const std::string& error) {
    if (error.empty()) {
        currentStatus = GCStatus::kGCAuthenticated;
        if (GCUserAuthenticated.HasSubscribers()) GCUserAuthenticated.Invoke("Authenticated");
        return;
    }
    // A failure passes on the error text and leaves currentStatus as it was.
    if (GCUserAuthenticated.HasSubscribers()) GCUserAuthenticated.Invoke(error);
}

// Subscribers get the first two pieces: "120_ab" raises the event with "120" and "ab". A text
// without an underscore gives one piece and raises nothing.
void TolGameCenter::ScoreSubmitted(const std::string& result) {
    const auto pieces = SplitAtUnderscores(result);
    if (pieces.size() >= 2 && GCScoreSubmitted.HasSubscribers())
        GCScoreSubmitted.Invoke(pieces[0], pieces[1]);
}

void TolGameCenter::AchievementSubmitted(const std::string& result) {
    const auto pieces = SplitAtUnderscores(result);
    if (pieces.size() >= 2 && GCAchievementSubmitted.HasSubscribers())
        GCAchievementSubmitted.Invoke(pieces[0], pieces[1]);
}

void TolGameCenter::AchievementReset(const std::string& error) {
    if (GCAchievementsReset.HasSubscribers()) GCAchievementsReset.Invoke(error);
}

void TolGameCenter::SetVariables(const std::string& val) {
    const auto pieces = SplitAtUnderscores(val);
    std::string* fields[] = {&playerAlias, &playerName, &playerId};
    // Pieces fill alias, name and id in that order. With two pieces, "a_b" sets the alias and the
    // name and the id keeps its earlier value; pieces after the third are ignored.
    for (std::size_t i = 0; i < pieces.size() && i < 3; ++i) *fields[i] = pieces[i];
}
