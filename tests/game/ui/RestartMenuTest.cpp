/*
 * Checks the game-over screen: how metres are rounded, which of its two views appears, when
 * numbers count up and kick, and what happens when it is shown going back, paused or hidden early.
 * The fixture builds the object tree by hand, and Run plants the distance and the stored record,
 * which must happen before the Show that reads them. Tests then step 10 ms frames and read texts,
 * opacities and scales. The fade runs on real time, the count on game time, which sets the two
 * apart when paused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/system/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/ui/RestartMenu.h"
#include "game/world/LevelManager.h"
#include "tests/support/SceneHarness.h"

namespace Halvex::Spiralrun {
namespace {

using Engine::CanvasGroup;
using Engine::GameObject;
using Engine::Text;
using Direction = MenuScreen::TransitionDirection;

// The edges of rounding up: a thousandth already makes 1, a whole 10 stays 10, and -0.25 rounds to
// zero without a minus sign. The last case is the float nearest to 1e19, which is beyond a signed
// 64-bit integer, so the digits cannot come from a conversion to one.
TEST(RestartMenuFormat, CountedValuesRoundUpToWholeMetres) {
    struct Case {
        float value;
        const char* shown;
    };
    for (const Case& c :
         {Case{0, "0m"}, Case{0.001f, "1m"}, Case{9.01f, "10m"}, Case{12.2f, "13m"}, Case{10, "10m"},
          Case{99999.5f, "100000m"}, Case{-0.25f, "0m"}, Case{1e19f, "9999999980506447872m"}}) {
        EXPECT_EQ(RestartMenu::FormatMeters(c.value), c.shown) << c.value;
    }
}

// The game-over screen as the scene lays it out, with the run's distance and
// the stored record set up without the level manager's and controller's hooks:
// the screen only reads them.
class RestartMenuTest : public testing::Test {
public:
    RestartMenuTest() {
        GameObject* world = harness.Create("World");
        // Deactivated before the component is added; on an active object the level manager's hooks
        // could run at once.
        world->SetActive(false);
        LevelManager::instance = world->AddComponent<LevelManager>();

        GameObject* screen = Element("RestartMenu", nullptr);
        screenGroup = screen->AddComponent<CanvasGroup>();
        GameObject* panel = Element("Panel", screen);
        GameObject* normal = Element("NormalScreen", panel);
        normalGroup = normal->AddComponent<CanvasGroup>();
        distanceText = Element("DistanceMeters", normal)->AddComponent<Text>();
        recordText = Element("RecordMeters", normal)->AddComponent<Text>();
        GameObject* newRecord = Element("NewRecordScreen", panel);
        newRecordGroup = newRecord->AddComponent<CanvasGroup>();
        newRecordText = Element("NewRecordMeters", newRecord)->AddComponent<Text>();
        // A marker the menu never writes, which tells a text left alone from one set to its start
        // value of 0m.
        for (Text* text : {distanceText, recordText, newRecordText}) text->text = "untouched";
        // Added after its children, because it looks its views up by path.
        menu = screen->AddComponent<RestartMenu>();
        harness.Step();
    }
    // The instance pointer and the preferences outlive the fixture and would leak into the next
    // test. This body runs before the harness member is destroyed, so the pointer is already null
    // while the scene goes away.
    ~RestartMenuTest() override {
        LevelManager::instance = nullptr;
        Engine::Prefs::DeleteAll();
    }

    GameObject* Element(const std::string& name, GameObject* parent) {
        return harness.scene().CreateObject(name, parent ? parent->transform() : nullptr,
                                            &Engine::RectTransform::StaticType());
    }
    // Changes only the inputs; nothing on the screen moves until a forward Show.
    void Run(float distance, float storedRecord) {
        LevelManager::instance->zOffset = distance;
        Engine::Prefs::SetFloat("RecordDistance", storedRecord);
    }
    void Seconds(double seconds) { harness.StepSeconds(seconds, 0.01); }
    // The largest scale each text reaches over `seconds`.
    std::vector<float> PeakScales(double seconds, const std::vector<Text*>& texts) {
        std::vector<float> peaks(texts.size(), 0.0f);
        // The added 0.5 rounds to the nearest frame, since a quotient such as 0.33 / 0.01 may land
        // just under 33 and would be cut to 32. A kick rises and falls within the span, so each
        // frame is sampled; a single reading at the end would find the scale back at 1.
        for (int frame = 0; frame < static_cast<int>(seconds / 0.01 + 0.5); ++frame) {
            harness.Step(1, 0.01);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                peaks[i] = std::max(peaks[i], texts[i]->transform()->localScale().x);
            }
        }
        return peaks;
    }
    static float Scale(const Text* text) { return text->transform()->localScale().x; }

    Testing::SceneHarness harness;
    RestartMenu* menu = nullptr;
    CanvasGroup* screenGroup = nullptr;
    CanvasGroup* normalGroup = nullptr;
    CanvasGroup* newRecordGroup = nullptr;
    Text* distanceText = nullptr;
    Text* recordText = nullptr;
    Text* newRecordText = nullptr;
};

TEST_F(RestartMenuTest, ForwardPicksTheNewRecordViewOnlyWhenTheDistanceEqualsTheRecord) {
    struct Case {
        const char* name;
        float distance;
        float record;
        bool newRecordView;
    };
    // Equality decides, not greater-than: 60 against a stored 57.3 stays in the normal view, while
    // 0 against 0 counts as a new record. The record is expected to be stored before the screen is
    // shown.
    for (const Case& c :
         {Case{"below the record", 9.01f, 57.3f, false}, Case{"set the record", 123.4f, 123.4f, true},
          Case{"first run ever, stored at game over", 42, 42, true},
          Case{"above a record not yet stored", 60, 57.3f, false},
          Case{"nothing flown on a fresh install", 0, 0, true}}) {
        Run(c.distance, c.record);
        menu->Show(0.3f, Direction::Forward, nullptr);
        // Read before any frame is stepped, so the view has to be chosen inside Show.
        EXPECT_FLOAT_EQ(newRecordGroup->alpha, c.newRecordView ? 1 : 0) << c.name;
        EXPECT_FLOAT_EQ(normalGroup->alpha, c.newRecordView ? 0 : 1) << c.name;
        // Outlasts both counts and their kicks, so no animation of one case writes into the next.
        Seconds(1.5);
        if (c.newRecordView) {
            EXPECT_EQ(newRecordText->text, RestartMenu::FormatMeters(c.record)) << c.name;
        } else {
            EXPECT_EQ(distanceText->text, RestartMenu::FormatMeters(c.distance)) << c.name;
            EXPECT_EQ(recordText->text, RestartMenu::FormatMeters(c.record)) << c.name;
        }
    }
}

TEST_F(RestartMenuTest, NormalViewCountsTheDistanceThenTheRecordEachKickingOnArrival) {
    Run(9.01f, 57.3f);
    bool shown = false;
    menu->Show(0.5f, Direction::Forward, [&] { shown = true; });
    EXPECT_EQ(distanceText->text, "0m") << "start values are written at once";
    EXPECT_EQ(recordText->text, "0m");
    EXPECT_EQ(newRecordText->text, "untouched");

    Seconds(0.19);
    EXPECT_EQ(distanceText->text, "0m") << "during the delay";
    // Now at 0.39 s, between the end of the distance's delay and the end of its count, so the text
    // is neither its start nor its final value.
    Seconds(0.2);
    EXPECT_NE(distanceText->text, "0m") << "counting";
    EXPECT_NE(distanceText->text, "10m");
    EXPECT_EQ(recordText->text, "0m") << "the record waits 0.5 s";

    // Now at 0.72 s, just after the distance arrives and its kick begins.
    Seconds(0.33);
    EXPECT_EQ(distanceText->text, "10m") << "9.01 rounds up";
    EXPECT_TRUE(shown) << "the screen's own fade is done";

    // Covers 0.72 s to 1.05 s, which holds nearly all of the distance's kick and the arrival of
    // the record.
    const std::vector<float> peaks = PeakScales(0.33, {distanceText, recordText});
    EXPECT_GT(peaks[0], 1.45f) << "the distance kicks from 0.7 s";
    EXPECT_FLOAT_EQ(Scale(distanceText), 1) << "and settles by 1.0 s";
    EXPECT_EQ(recordText->text, "58m");

    // Covers 1.05 s to 1.40 s, the rest of the record's kick.
    EXPECT_GT(PeakScales(0.35, {recordText})[0], 1.45f) << "the record kicks from 1.0 s";
    EXPECT_FLOAT_EQ(Scale(recordText), 1);
}

TEST_F(RestartMenuTest, NewRecordKickLastsHalfASecond) {
    Run(123.4f, 123.4f);
    menu->Show(0.5f, Direction::Forward, nullptr);
    Seconds(0.72);
    EXPECT_EQ(newRecordText->text, "124m");
    // At 1.05 s the distance of the normal view would already have settled, so a scale above 1
    // shows the longer kick. The next 0.2 s pass its end at about 1.2 s.
    Seconds(0.33);
    EXPECT_GT(Scale(newRecordText), 1.05f) << "still kicking at 1.05 s";
    Seconds(0.2);
    EXPECT_FLOAT_EQ(Scale(newRecordText), 1);
    EXPECT_EQ(distanceText->text, "untouched");
}

TEST_F(RestartMenuTest, BackShowsTheScreenAsTheLastForwardShowLeftIt) {
    Run(9.01f, 57.3f);
    menu->Show(0.2f, Direction::Forward, nullptr);
    Seconds(1.5);
    menu->Hide(0.2f, Direction::Forward, nullptr);
    Seconds(0.3);
    ASSERT_FALSE(menu->gameObject()->activeSelf());

    // Equal values, so a forward show would switch to the new-record view and count to 500. Any
    // reaction to them would be visible in the checks below.
    Run(500, 500);
    bool shown = false;
    menu->Show(0.2f, Direction::Back, [&] { shown = true; });
    EXPECT_EQ(distanceText->text, "10m") << "no count-up starts";
    EXPECT_FLOAT_EQ(normalGroup->alpha, 1);
    EXPECT_FLOAT_EQ(newRecordGroup->alpha, 0);
    // As long as a full count takes, so one that started late would have changed the texts.
    Seconds(1.5);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(screenGroup->alpha, 1);
    EXPECT_EQ(distanceText->text, "10m");
    EXPECT_EQ(recordText->text, "58m");
    EXPECT_EQ(newRecordText->text, "untouched");
}

TEST_F(RestartMenuTest, WhilePausedTheScreenFadesInButTheNumbersWaitForGameTime) {
    Run(9.01f, 57.3f);
    Engine::Time::timeScale(0);
    menu->Show(0.3f, Direction::Forward, nullptr);
    // Longer than the whole sequence takes at normal speed, so the numbers stand still because of
    // the time scale and not for lack of frames.
    Seconds(1.5);
    EXPECT_FLOAT_EQ(screenGroup->alpha, 1);
    EXPECT_EQ(distanceText->text, "0m");
    EXPECT_EQ(recordText->text, "0m");

    Engine::Time::timeScale(1);
    Seconds(1.5);
    EXPECT_EQ(distanceText->text, "10m");
    EXPECT_EQ(recordText->text, "58m");
}

TEST_F(RestartMenuTest, HidingEarlyLetsTheCountRunOutOnTheInactiveScreen) {
    Run(9.01f, 57.3f);
    menu->Show(0.3f, Direction::Forward, nullptr);
    // At 0.3 s the distance is in mid-count and the record has not started.
    Seconds(0.3);
    menu->Hide(0.01f, Direction::Back, nullptr);
    // The count and the kick go on after the object is deactivated. If they stopped with it, the
    // texts would keep a half-counted number and perhaps an enlarged scale.
    Seconds(1.5);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_EQ(distanceText->text, "10m");
    EXPECT_EQ(recordText->text, "58m");
    EXPECT_FLOAT_EQ(Scale(recordText), 1);
}

TEST(RestartMenuLookup, AMissingViewIsAnErrorNamingItsPath) {
    Testing::SceneHarness harness;
    GameObject* screen =
        harness.scene().CreateObject("RestartMenu", nullptr, &Engine::RectTransform::StaticType());
    screen->AddComponent<CanvasGroup>();
    GameObject* panel =
        harness.scene().CreateObject("Panel", screen->transform(), &Engine::RectTransform::StaticType());
    // Only one of the two views is built, so the lookup of the other has to fail.
    harness.scene()
        .CreateObject("NormalScreen", panel->transform(), &Engine::RectTransform::StaticType())
        ->AddComponent<CanvasGroup>();
    screen->AddComponent<RestartMenu>();
    // A second frame shows that the error is logged once and not repeated.
    harness.Step(2);
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Error), 1);
    // Together with the total of one above, this proves that the only error is the one with the
    // path, which starts below the screen object.
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Error, "'Panel/NewRecordScreen'"), 1);
}

}  // namespace
}  // namespace Halvex::Spiralrun
