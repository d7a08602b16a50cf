/*
 * Checks the HUD's number formatting, widget lookup, show and hide animations, arrow hint,
 * new-record kick and countdown. The format tests call static functions; the others build a widget
 * tree in a scene harness, call the HUD, step time and read text, positions, colours and scales
 * back. The fixture sets LevelManager::instance and lets one frame run, after which the HUD is
 * hidden and inactive, so a test calls Show before it looks at anything that moves. Checks within
 * a test build on the time already stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <locale>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/system/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerControl.h"
#include "game/ui/HUD.h"
#include "game/world/LevelManager.h"
#include "tests/support/SceneHarness.h"

namespace Halvex::Spiralrun {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

TEST(HUDFormat, OneRoundedDigitAfterAPointWhateverTheLocale) {
    struct CommaDecimals : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale owns the facet made with new, so nothing deletes it here. The global locale
    // belongs to the whole process, which is why the previous one is put back at the end.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    struct Case {
        float value;
        std::string distance;
        std::string speed;
    };
    // 5.04 keeps its zero as "5.0", and 59.96 carries over into "60.0".
    for (const Case& c : {Case{9.87f, "9.9m", "9.9m/s"}, Case{5.04f, "5.0m", "5.0m/s"},
                          Case{0, "0.0m", "0.0m/s"}, Case{0.06f, "0.1m", "0.1m/s"},
                          Case{59.96f, "60.0m", "60.0m/s"}, Case{12345.67f, "12345.7m", "12345.7m/s"}}) {
        EXPECT_EQ(HUD::FormatDistance(c.value), c.distance) << c.value;
        EXPECT_EQ(HUD::FormatSpeed(c.value), c.speed) << c.value;
    }
    std::locale::global(previous);
}

// Riding with the ghost the gap wavers by a few centimetres either way: the line stays level until
// the gap passes half a metre, then keeps its side until it comes back under a fifth of one, and it
// never reads "+0.0m".
TEST(HUDFormat, TheGapLineChangesSideOnlyPastItsMarginsAndNeverReadsZeroAheadOrBehind) {
    using Side = HUD::GapSide;
    struct Step {
        float metres;
        Side side;
        const char* figure;  // how the line begins; "" for level, which shows no figure
    };
    // The rows run in order, because the answer depends on the side already shown: 0.3 stays ahead
    // after 0.5, while 0.45 stays level when it comes from level. Exactly 0.5 already counts as
    // ahead. A gap behind is written without a sign, so -0.7 begins "0.7m ".
    const Step steps[] = {
        {0.0f, Side::Level, ""},         {0.08f, Side::Level, ""},      {-0.1f, Side::Level, ""},
        {0.45f, Side::Level, ""},        {0.5f, Side::Ahead, "+0.5m "}, {0.3f, Side::Ahead, "+0.3m "},
        {0.1f, Side::Level, ""},         {-0.49f, Side::Level, ""},     {-0.7f, Side::Behind, "0.7m "},
        {-0.21f, Side::Behind, "0.2m "}, {0.04f, Side::Level, ""},      {12.34f, Side::Ahead, "+12.3m "}};
    Side shown = Side::Level;
    for (const Step& step : steps) {
        // Feeds the last side back in; that is what gives the line its memory between steps.
        shown = HUD::SideOf(step.metres, shown);
        EXPECT_EQ(shown, step.side) << step.metres;
        const std::string line = HUD::FormatGap(step.metres, shown);
        if (*step.figure) {
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(line.rfind(step.figure, 0), 0U) << step.metres << ": " << line;
        } else {
            EXPECT_EQ(line.find_first_of("0123456789"), std::string::npos) << step.metres << ": " << line;
        }
    }
}

// A HUD built as the scene lays it out, with the run's distance and craft set
// up without their hooks: the HUD only reads them.
class HUDTest : public testing::Test {
public:
    HUDTest() {
        GameObject* world = harness.Create("World");
        // Deactivated before the components are added, so their hooks stay out of the test; the
        // links the HUD needs are then set by hand.
        world->SetActive(false);
        level = world->AddComponent<LevelManager>();
        player = world->AddComponent<PlayerControl>();
        level->player = player;
        LevelManager::instance = level;

        GameObject* root = Element("HUD", nullptr);
        group = root->AddComponent<Engine::CanvasGroup>();
        distanceText = Element("Distance", Element("DistancePanel", root))->AddComponent<Engine::Text>();
        speedText = Element("Speed", Element("SpeedPanel", root))->AddComponent<Engine::Text>();
        leftImage = Element("LeftArrow", root)->AddComponent<Engine::Image>();
        rightImage = Element("RightArrow", root)->AddComponent<Engine::Image>();
        GameObject* counter = Element("Counter", root);
        counter->SetActive(false);
        // Added after its widgets, since the HUD looks them up by path and logs an error for a
        // missing one. The counter text is assigned directly and its object starts inactive, which
        // is what reads as no countdown running.
        hud = root->AddComponent<HUD>();
        hud->counterText = counter->AddComponent<Engine::Text>();
        harness.Step();
    }
    // Both values are static and outlive the fixture. The body runs before the members are
    // destroyed, so the instance pointer is cleared while the harness still exists.
    ~HUDTest() override {
        Engine::Application::platform(platform);
        LevelManager::instance = nullptr;
    }

    // Creates the object with a RectTransform, which Rect casts to and the anchored positions
    // need. A null parent makes a root.
    GameObject* Element(const std::string& name, GameObject* parent) {
        return harness.scene().CreateObject(name, parent ? parent->transform() : nullptr,
                                            &RectTransform::StaticType());
    }
    // The path is relative to the HUD and must name an element that is still under it, because the
    // result is dereferenced unchecked.
    RectTransform& Rect(const char* path) const {
        return *dynamic_cast<RectTransform*>(hud->transform()->Find(path));
    }
    Vector2 Position(const char* path) const { return Rect(path).anchoredPosition(); }
    GameObject& Counter() const { return *hud->counterText->gameObject(); }
    // Steps in frames of 0.05 s, so 0.25 s takes five. The kick test uses 0.01 s to catch the peak
    // of a short swell.
    void Seconds(double seconds) { harness.StepSeconds(seconds, 0.05); }

    const Engine::RuntimePlatform platform = Engine::Application::platform();
    Testing::SceneHarness harness;
    LevelManager* level = nullptr;
    PlayerControl* player = nullptr;
    HUD* hud = nullptr;
    Engine::CanvasGroup* group = nullptr;
    Engine::Text* distanceText = nullptr;
    Engine::Text* speedText = nullptr;
    Engine::Image* leftImage = nullptr;
    Engine::Image* rightImage = nullptr;
};

void ExpectNear(const Vector2& actual, const Vector2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST_F(HUDTest, FirstFrameFindsTheWidgetsThenHidesTransparent) {
    EXPECT_EQ(hud->distanceText.Get(), distanceText);
    EXPECT_EQ(hud->speedText.Get(), speedText);
    EXPECT_EQ(hud->distancePanel.Get(), &Rect("DistancePanel"));
    EXPECT_EQ(hud->speedPanel.Get(), &Rect("SpeedPanel"));
    EXPECT_EQ(hud->leftArrow.Get(), &Rect("LeftArrow"));
    EXPECT_EQ(hud->rightArrow.Get(), &Rect("RightArrow"));
    EXPECT_EQ(hud->canvasGroup.Get(), group);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(hud->gameObject()->activeSelf());
    EXPECT_FALSE(hud->IsCountDownTimerOn());
}

// The speed panel and both arrows are missing too, yet just the first gap is reported. Three
// frames are stepped so that an error repeated per frame would raise the count.
TEST(HUDLookup, AMissingWidgetIsOneErrorNamingIt) {
    Testing::SceneHarness harness;
    GameObject* root = harness.scene().CreateObject("HUD", nullptr, &RectTransform::StaticType());
    root->AddComponent<Engine::CanvasGroup>();
    harness.scene().CreateObject("DistancePanel", root->transform(), &RectTransform::StaticType());
    root->AddComponent<HUD>();
    harness.Step(3);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Error), 1);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Error, "child 'DistancePanel/Distance'"), 1);
}

TEST_F(HUDTest, WhileShownEachFrameWritesTheDistanceAndTheCraftsSpeed) {
    hud->Show();
    level->zOffset = 9.87f;
    harness.Step();
    EXPECT_EQ(distanceText->text, "9.9m");
    EXPECT_EQ(speedText->text, HUD::FormatSpeed(player->Speed()));

    // A crashed craft reads as standing still, while the distance goes on being written.
    player->crashed = true;
    level->zOffset = 1234.56f;
    harness.Step();
    EXPECT_EQ(distanceText->text, "1234.6m");
    EXPECT_EQ(speedText->text, "0.0m/s");
}

TEST_F(HUDTest, ShowSlidesThePanelsInFadesInAndPlaysTheArrowHint) {
    // Starts dim and half transparent, so the check for white proves that Show resets the colour.
    leftImage->color = Color{0.2f, 0.2f, 0.2f, 0.5f};
    hud->Show();
    EXPECT_TRUE(hud->gameObject()->activeSelf());
    ExpectNear(Position("DistancePanel"), {-80, 0}, "distance panel at once");
    ExpectNear(Position("SpeedPanel"), {80, 0}, "speed panel at once");
    ExpectNear(Position("LeftArrow"), {0, 180}, "left arrow at once");
    ExpectNear(Position("RightArrow"), {0, 180}, "right arrow at once");
    EXPECT_EQ(leftImage->color, Color::White());
    EXPECT_EQ(Rect("LeftArrow").localScale(), Vector3(1, 1, 1));

    // A linear fade lasting half a second would be at 0.5 here; being above it shows the fast
    // start.
    Seconds(0.25);
    EXPECT_GT(group->alpha, 0.5f) << "eases out";
    ExpectNear(Position("LeftArrow"), {0, 180}, "arrows wait 0.3 s");

    // The waits add up: this is 0.7 s after Show, the arrows have parted by 0.9 s, are still fully
    // visible at 1.9 s, and have doubled in size and faded out by 2.7 s.
    Seconds(0.45);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    ExpectNear(Position("DistancePanel"), {0, -67}, "distance panel in");
    ExpectNear(Position("SpeedPanel"), {0, -67}, "speed panel in");

    Seconds(0.2);
    ExpectNear(Position("LeftArrow"), {150, 180}, "left arrow parted");
    ExpectNear(Position("RightArrow"), {-150, 180}, "right arrow parted");

    Seconds(1.0);
    EXPECT_EQ(rightImage->color, Color::White()) << "fully visible until showArrowsTime";
    EXPECT_EQ(Rect("RightArrow").localScale(), Vector3(1, 1, 1));

    Seconds(0.8);
    for (const char* arrow : {"LeftArrow", "RightArrow"}) {
        EXPECT_EQ(Rect(arrow).localScale(), Vector3(2, 2, 2)) << arrow;
        EXPECT_EQ(Rect(arrow).GetComponent<Engine::Image>()->color, Color::Clear()) << arrow;
    }
}

TEST_F(HUDTest, ArrowsHideForGoodOnATiltSteeredPhone) {
    struct Case {
        Engine::RuntimePlatform platform;
        MobileInputMode mode;
        bool arrowsShown;
    };
    // Hiding takes both a phone and tilt steering, so tilt on Linux and touch on Android keep the
    // arrows. The hiding case must come last, because a later Show does not undo it.
    for (const Case& c : {Case{Engine::RuntimePlatform::Linux, MobileInputMode::Accelerometer, true},
                          Case{Engine::RuntimePlatform::Android, MobileInputMode::Touch, true},
                          Case{Engine::RuntimePlatform::iOS, MobileInputMode::Accelerometer, false}}) {
        Engine::Application::platform(c.platform);
        player->inputMode = c.mode;
        hud->Show();
        EXPECT_EQ(Rect("LeftArrow").gameObject()->activeSelf(), c.arrowsShown);
        EXPECT_EQ(Rect("RightArrow").gameObject()->activeSelf(), c.arrowsShown);
    }

    // The platform is still iOS from the last case, so only the input mode has changed.
    player->inputMode = MobileInputMode::Touch;
    hud->Show();
    Seconds(1.0);
    EXPECT_FALSE(Rect("LeftArrow").gameObject()->activeSelf())
        << "a later touch run does not bring them back";
    ExpectNear(Position("LeftArrow"), {150, 180}, "though they still animate");
}

TEST_F(HUDTest, HideSlidesThePanelsOutEasingInThenDeactivates) {
    hud->Show();
    Seconds(1.0);
    // Show left the panels at {0, -67}; Hide puts them at {0, 0} at once and slides them sideways
    // from there.
    hud->Hide();
    ExpectNear(Position("DistancePanel"), {0, 0}, "distance panel starts from the centre");
    ExpectNear(Position("SpeedPanel"), {0, 0}, "speed panel starts from the centre");

    // Half of the 0.5 s has passed. With a cubic ease-in, 0.5 cubed is 0.125, so the panel is at
    // -80 * 0.125 = -10 and alpha is 1 - 0.125 = 0.875.
    Seconds(0.25);
    ExpectNear(Position("DistancePanel"), {-10, 0}, "an eighth of the way at half time");
    EXPECT_NEAR(group->alpha, 0.875f, 1e-3f);
    EXPECT_TRUE(hud->gameObject()->activeSelf());

    Seconds(0.35);
    ExpectNear(Position("DistancePanel"), {-80, 0}, "distance panel out");
    ExpectNear(Position("SpeedPanel"), {80, 0}, "speed panel out");
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(hud->gameObject()->activeSelf());
}

TEST_F(HUDTest, ShowSoonAfterHideStillEndsDeactivatedByTheHide) {
    hud->Show();
    Seconds(1.0);
    hud->Hide();
    Seconds(0.2);
    // Comes 0.2 s into the hide and does not cancel its closing step, so the HUD is inactive once
    // the hide has run out.
    hud->Show();
    Seconds(0.8);
    EXPECT_FALSE(hud->gameObject()->activeSelf());
}

TEST_F(HUDTest, NewRecordKickSwellsTheDistanceAndSettlesWhereItStarted) {
    hud->Show();
    Engine::Transform& item = *distanceText->transform();
    harness.StepSeconds(0.15, 0.01);
    EXPECT_NEAR(item.localScale().x, 1.0f, 1e-6f) << "not yet kicked";
    hud->OnNewRecord();
    // The swell peaks at 0.15 s, which is 30% of a 0.5 s kick. The next 0.4 s bring the total to
    // 0.55 s, past the end.
    harness.StepSeconds(0.15, 0.01);
    EXPECT_NEAR(item.localScale().x, 1.5f, 0.01f) << "full swell after 30% of the time";
    harness.StepSeconds(0.4, 0.01);
    EXPECT_EQ(item.localScale(), Vector3(1, 1, 1));

    hud->OnNewRecord();
    // Stops partway up the swell, so the second kick starts from a scale that is not 1.
    harness.StepSeconds(0.1, 0.01);
    const Vector3 enlarged = item.localScale();
    ASSERT_GT(enlarged.x, 1.3f);
    hud->OnNewRecord();
    float peak = 0;
    // Sixty frames of 0.01 s cover the whole kick. If the swell multiplied the current scale, the
    // peak would be at least 1.3 * 1.5 = 1.95, well over the limit.
    for (int frame = 0; frame < 60; ++frame) {
        harness.Step(1, 0.01);
        peak = std::max(peak, item.localScale().x);
    }
    EXPECT_LE(peak, 1.5f + 1e-5f) << "the swell aims at one and a half, not at half as much again";
    EXPECT_NEAR(item.localScale().x, enlarged.x, 1e-5f) << "a second kick settles on the enlarged scale";
}

TEST_F(HUDTest, CountdownRunsOnRealTimeWhileTheGameIsPaused) {
    hud->Show();
    Engine::Time::timeScale(0);
    std::vector<bool> onDuringCallback;
    // Records the flag from inside the callback, so one vector shows both how often it ran and
    // whether the number was still up at that moment.
    hud->ShowCountDownTimer([&] { onDuringCallback.push_back(hud->IsCountDownTimerOn()); });
    EXPECT_TRUE(Counter().activeSelf());
    EXPECT_EQ(hud->counterText->text, "3");

    struct Moment {
        // Time to wait since the previous row, not since the start.
        double after;
        const char* text;
        bool on;
    };
    // The checks fall at 0.5, 1.5, 2.5 and 3.5 s, midway between the ticks, so a frame's rounding
    // cannot change the number read.
    for (const Moment& m :
         {Moment{0.5, "3", true}, Moment{1.0, "2", true}, Moment{1.0, "1", true}, Moment{1.0, "0", false}}) {
        Seconds(m.after);
        EXPECT_EQ(hud->counterText->text, m.text) << "at " << Engine::Time::realtimeSinceStartup();
        EXPECT_EQ(hud->IsCountDownTimerOn(), m.on) << m.text;
    }
    EXPECT_EQ(onDuringCallback, std::vector<bool>{false}) << "runs once, with the number already hidden";
    EXPECT_EQ(hud->maxCounter, 0);
    // Show's tweens follow the scaled time, so after 3.5 real seconds the panel and alpha are
    // still at their starting values.
    ExpectNear(Position("DistancePanel"), {-80, 0}, "the HUD's own tweens stand still");
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(HUDTest, ARestartedCountdownBeginsAtThreeAndRunsOnlyTheNewCallbackOnce) {
    hud->Show();
    int first = 0;
    int second = 0;
    hud->ShowCountDownTimer([&] { ++first; });
    Seconds(2.5);
    ASSERT_EQ(hud->counterText->text, "1");
    // Restarts half a second before the first countdown would end. Were the old routine still
    // alive, it would tick within the next second and the text would already be past "2".
    hud->ShowCountDownTimer([&] { ++second; });
    EXPECT_EQ(hud->counterText->text, "3");
    Seconds(1.0);
    EXPECT_EQ(hud->counterText->text, "2") << "the old routine no longer counts";
    EXPECT_TRUE(hud->IsCountDownTimerOn());
    Seconds(2.5);
    EXPECT_FALSE(hud->IsCountDownTimerOn());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(HUDTest, ACountdownStartedFromTheCompletionKeepsItsOwnCallback) {
    hud->Show();
    int second = 0;
    // The inner countdown starts while the outer callback is still running. Clearing the stored
    // callback or hiding the number after that callback returns would wipe out the new countdown.
    hud->ShowCountDownTimer([&] { hud->ShowCountDownTimer([&] { ++second; }); });
    // The first countdown ends at 3 s and the second near 6 s, so 3.5 s falls inside the second
    // and 6.5 s after it.
    Seconds(3.5);
    EXPECT_TRUE(hud->IsCountDownTimerOn());
    Seconds(3.0);
    EXPECT_FALSE(hud->IsCountDownTimerOn());
    EXPECT_EQ(second, 1);
}

TEST_F(HUDTest, CounterFlagIsItsOwnWhateverItsParents) {
    hud->Show();
    hud->ShowCountDownTimer(nullptr);
    // Detached first, so the counter is no longer under the HUD when that is deactivated. The flag
    // follows the counter object's own active state, not that of the HUD or a parent.
    Rect("Counter").SetParent(nullptr);
    hud->gameObject()->SetActive(false);
    EXPECT_TRUE(hud->IsCountDownTimerOn());
}

TEST_F(HUDTest, DestroyingTheHUDDropsARunningCountdown) {
    hud->Show();
    int completions = 0;
    hud->ShowCountDownTimer([&] { ++completions; });
    Seconds(1.5);
    Engine::Object::Destroy(hud);
    // Read straight after Destroy, before another frame: the callback is dropped at once, and with
    // it whatever it captured.
    EXPECT_FALSE(hud->OnCountDownTimerComplete);
    // Runs to 4.5 s, past the 3 s at which the countdown would have completed.
    Seconds(3.0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace Halvex::Spiralrun
