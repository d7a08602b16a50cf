/*
 * Drives the menu system through shows, back steps and exits, and checks visibility, opacity,
 * panel angle, focus, history and callback times after measured stretches of stepped time. A test
 * builds its screens first and the system after them, then makes requests and steps the scene in
 * 50 ms frames. The evidence gathers in two vectors of the fixture: probe screens append the
 * transitions dispatched to them, and stamped callbacks append their label and time. The time
 * scale stays 0, so a transition on scaled time would never end here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ui/MenuSystem.h"
#include "tests/game/ui/MenuTestScene.h"

namespace Halvex::Spiralrun {

// A screen that records the transitions the menu system dispatches to it.
class ProbeScreen : public MenuScreen {
    ENGINE_COMPONENT(ProbeScreen)
public:
    static void Describe(Engine::TypeBuilder<ProbeScreen>& type) {
        type.Name("Test.ProbeScreen").Base<MenuScreen>();
    }

    // The entry is written before the base call, because a show without fade runs its callback
    // inside that call and the callback may dispatch to another screen. The vector must be set by
    // then, as it is dereferenced unchecked.
    void Show(float fade, TransitionDirection direction, SimpleTween::Callback callback) override {
        calls->push_back(name() +
                         (direction == TransitionDirection::Forward ? " show forward" : " show back"));
        MenuScreen::Show(fade, direction, std::move(callback));
    }
    void Hide(float fade, TransitionDirection direction, SimpleTween::Callback callback) override {
        calls->push_back(name() +
                         (direction == TransitionDirection::Forward ? " hide forward" : " hide back"));
        MenuScreen::Hide(fade, direction, std::move(callback));
    }

    // Borrowed from the fixture. The probes of a test share one vector, so its order is the order
    // of dispatch across screens.
    std::vector<std::string>* calls = nullptr;
};
ENGINE_DEFINE_COMPONENT(ProbeScreen)

}  // namespace Halvex::Spiralrun

namespace Halvex::Spiralrun {
namespace {

using Direction = MenuScreen::TransitionDirection;
using testing::ElementsAre;

// Menus at time scale 0, as in a paused game: every transition must still run on real time.
class MenuSystemTest : public testing::Test {
protected:
    // The scene's destructor sets the scale back to 1, so the pause does not reach the next test.
    void SetUp() override { Engine::Time::timeScale(0); }

    // Builds a screen under the canvas. The panel and its button exist before the screen component
    // is added, so they are there for any lookup its hooks make. Buttons are kept in order of
    // creation: focusItems[0] belongs to the first screen that has a panel.
    ProbeScreen* Screen(const std::string& name, bool withPanel = true) {
        Engine::GameObject* object = ui.Grouped(name);
        if (withPanel) {
            Engine::GameObject* panel = ui.Element("Panel", object);
            focusItems.push_back(ui.Element(name + "Button", panel));
            focusItems.back()->AddComponent<Engine::Button>();
        }
        auto* screen = object->AddComponent<ProbeScreen>();
        screen->calls = &calls;
        if (withPanel) screen->defaultUIItem = focusItems.back();
        return screen;
    }
    // The menu system comes after the screens it collects; one frame runs the first-frame hooks.
    MenuSystem& System() {
        menus = ui.Element("Menus", nullptr)->AddComponent<MenuSystem>();
        // This frame also counts as elapsed time, so ui.now() is 0.05 before a test makes its
        // first request.
        ui.Step();
        return *menus;
    }
    // The clock is read when the callback runs, not when it is made. It is advanced before each
    // frame is run, so the stamp is the end of that frame.
    SimpleTween::Callback Stamp(const std::string& what) {
        return [this, what] { done.push_back({what, ui.now()}); };
    }
    static float Alpha(const MenuScreen& s) { return s.canvasGroup->alpha; }
    // Brings an angle read in the range 0 to 360 to one around zero: 350 becomes -10, so a panel
    // just past upright still compares as near 0.
    static float PanelX(const MenuScreen& s) {
        const float x = s.panelXfm->localEulerAngles().x;
        return x > 180 ? x - 360 : x;
    }
    static bool Active(const MenuScreen& s) { return s.gameObject()->activeSelf(); }
    // Oldest screen first, the current one last. A screen shown twice in a row appears twice.
    std::vector<MenuScreen*> History() const {
        std::vector<MenuScreen*> screens;
        for (const auto& s : menus->screenHistory) screens.push_back(s.Get());
        return screens;
    }

    struct Done {
        std::string what;
        double at;
    };

    Testing::MenuTestScene ui;
    Engine::LogCapture log;
    std::vector<std::string> calls;
    std::vector<Done> done;
    std::vector<Engine::GameObject*> focusItems;
    MenuSystem* menus = nullptr;
};

TEST_F(MenuSystemTest, ShowOnAnEmptyHistoryFadesAndSwingsInThenCallsBack) {
    ProbeScreen* a = Screen("A");
    MenuSystem& system = System();
    EXPECT_FALSE(Active(*a)) << "screens start hidden";

    system.ShowScreen(a, 0.5f, Stamp("shown"));
    EXPECT_EQ(system.CurrentScreen(), a) << "current at once, before the fade";
    EXPECT_TRUE(Active(*a));
    EXPECT_FLOAT_EQ(PanelX(*a), 90) << "the panel starts edge-on";
    EXPECT_EQ(ui.events().currentSelectedGameObject(), focusItems[0]);

    ui.StepSeconds(0.25);
    EXPECT_GT(Alpha(*a), 0.5f) << "EaseOut is past half way at half time";
    EXPECT_LT(Alpha(*a), 1.0f);
    // The swing goes from 90 to 0, so once past half way the angle must be under 45.
    EXPECT_GT(PanelX(*a), 0.0f);
    EXPECT_LT(PanelX(*a), 45.0f);
    EXPECT_TRUE(done.empty());

    // Five frames have run and six follow, one more than the ten a 0.5 s fade takes.
    ui.StepSeconds(0.3);
    ASSERT_EQ(done.size(), 1u);
    // With the setup frame counted, ten frames of fade end at about 0.55, inside the tolerance of
    // 0.06.
    EXPECT_NEAR(done[0].at, 0.5, 0.06);
    EXPECT_FLOAT_EQ(Alpha(*a), 1);
    EXPECT_NEAR(PanelX(*a), 0, 1e-3);
    EXPECT_THAT(calls, ElementsAre("A show forward"));
}

TEST_F(MenuSystemTest, ShowingAnotherScreenHidesTheCurrentOneFirst) {
    ProbeScreen* a = Screen("A");
    ProbeScreen* b = Screen("B");
    MenuSystem& system = System();
    // A fade of 0 completes within the call, so A is fully up without a frame being stepped.
    system.ShowScreen(a, 0, nullptr);

    system.ShowScreen(b, 0.5f, Stamp("b shown"));
    EXPECT_EQ(system.CurrentScreen(), b);
    // Eight frames into the ten-frame hide of A. The four frames after that pass its end, where B
    // is activated.
    ui.StepSeconds(0.4);
    EXPECT_TRUE(Active(*a)) << "A is still hiding";
    EXPECT_FALSE(Active(*b)) << "B waits for A";
    ui.StepSeconds(0.2);
    EXPECT_FALSE(Active(*a));
    EXPECT_TRUE(Active(*b));
    EXPECT_FLOAT_EQ(PanelX(*a), 90) << "A's panel swung away";
    ui.StepSeconds(0.5);
    ASSERT_EQ(done.size(), 1u);
    // 0.05 for the setup frame plus 0.5 for each fade gives about 1.05.
    EXPECT_NEAR(done[0].at, 1.0, 0.11) << "two fades in a row";
    EXPECT_THAT(History(), ElementsAre(a, b));
    EXPECT_THAT(calls, ElementsAre("A show forward", "A hide forward", "B show forward"));
}

TEST_F(MenuSystemTest, TheCurrentScreenShownAgainStandsTwiceAndGoBackShowsItWithBack) {
    ProbeScreen* a = Screen("A");
    MenuSystem& system = System();
    system.ShowScreen(a, 0, nullptr);
    system.ShowScreen(a, 0.5f, Stamp("again"));
    // 22 frames cover a hide and a show of 0.5 s each, since the screen is hidden and shown again
    // even though it is its own successor.
    ui.StepSeconds(1.1);
    EXPECT_THAT(History(), ElementsAre(a, a));
    EXPECT_TRUE(Active(*a));
    EXPECT_FLOAT_EQ(Alpha(*a), 1);

    // Drops one of the two equal entries and returns to the other, so the same screen gets a hide
    // and then a show, both with the back direction.
    system.GoBack(0.5f, Stamp("back"));
    ui.StepSeconds(1.1);
    EXPECT_THAT(History(), ElementsAre(a));
    EXPECT_TRUE(Active(*a));
    EXPECT_FLOAT_EQ(Alpha(*a), 1);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_THAT(calls, ElementsAre("A show forward", "A hide forward", "A show forward", "A hide back",
                                   "A show back"));
}

TEST_F(MenuSystemTest, GoBackFromTheOnlyScreenHidesItAndEmptiesTheHistory) {
    ProbeScreen* a = Screen("A");
    MenuSystem& system = System();
    system.ShowScreen(a, 0, nullptr);
    system.GoBack(0.5f, Stamp("gone"));
    // The history is emptied at the request, while the screen itself is still fading out.
    EXPECT_EQ(system.CurrentScreen(), nullptr);
    ui.StepSeconds(0.4);
    EXPECT_TRUE(done.empty());
    ui.StepSeconds(0.2);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FALSE(Active(*a)) << "deactivated before the callback";
    EXPECT_FLOAT_EQ(Alpha(*a), 0);
    EXPECT_THAT(calls, ElementsAre("A show forward", "A hide back"));
}

TEST_F(MenuSystemTest, ExitAllHidesOnlyTheTopOfThreeAndForgetsTheHistory) {
    ProbeScreen* a = Screen("A");
    ProbeScreen* b = Screen("B");
    ProbeScreen* c = Screen("C");
    MenuSystem& system = System();
    for (MenuScreen* s :
         {static_cast<MenuScreen*>(a), static_cast<MenuScreen*>(b), static_cast<MenuScreen*>(c)}) {
        system.ShowScreen(s, 0, nullptr);
    }
    // Drops the three shows and two hides of the setup, leaving only what ExitAll dispatches.
    calls.clear();

    system.ExitAll(0.5f, Stamp("exited"));
    EXPECT_TRUE(system.screenHistory.empty());
    ui.StepSeconds(0.6);
    // A and B were hidden when the next screen covered them, so only C has a transition to run.
    EXPECT_THAT(calls, ElementsAre("C hide back"));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FALSE(Active(*a) || Active(*b) || Active(*c));
}

TEST_F(MenuSystemTest, ExitAllAtOnceKeepsAScreenItsCallbackShows) {
    ProbeScreen* a = Screen("A");
    ProbeScreen* b = Screen("B");
    MenuSystem& system = System();
    system.ShowScreen(a, 0, nullptr);
    // Without a fade the callback runs inside ExitAll. The history must therefore be cleared
    // before the hide starts; clearing it afterwards would also drop B.
    system.ExitAll(0, [&] { system.ShowScreen(b, 0, nullptr); });
    EXPECT_THAT(History(), ElementsAre(b));
    EXPECT_TRUE(Active(*b));
}

TEST_F(MenuSystemTest, ShowWithNoFadeIsSynchronousAndLeavesThePanelAngle) {
    ProbeScreen* a = Screen("A");
    // Called for its first frame, which hides the screen; the show below goes to the screen
    // directly.
    System();
    // 30 is neither the start nor the end of the swing, so a write to the angle by Show would be
    // noticed.
    a->panelXfm->localEulerAngles(Engine::Vector3(30, 0, 0));
    // Outside the range of an opacity, so a callback that never ran fails the check too.
    float alphaInCallback = -1;
    a->Show(0, Direction::Forward, [&] { alphaInCallback = Alpha(*a); });
    EXPECT_FLOAT_EQ(alphaInCallback, 1) << "called before Show returns, at full opacity";
    EXPECT_NEAR(PanelX(*a), 30, 1e-3);
    EXPECT_EQ(ui.events().currentSelectedGameObject(), focusItems[0]);
}

TEST_F(MenuSystemTest, AShowInterruptingAHideCancelsItsEndAndRisesFromTheCurrentOpacity) {
    ProbeScreen* a = Screen("A");
    System();
    a->Show(0, Direction::Forward, nullptr);
    a->Hide(0.5f, Direction::Forward, Stamp("hidden"));
    ui.StepSeconds(0.25);
    const float halfHidden = Alpha(*a);
    ASSERT_GT(halfHidden, 0.0f);
    // EaseOut is past half way at half time, so a hide has less than half the opacity left.
    ASSERT_LT(halfHidden, 0.5f);

    a->Show(0.5f, Direction::Forward, Stamp("shown"));
    EXPECT_FLOAT_EQ(Alpha(*a), halfHidden) << "no jump back to 0";
    ui.Step();
    EXPECT_GT(Alpha(*a), halfHidden);
    // Long enough for the new show and for the 0.25 s the old hide had left, so a hide that was
    // still alive would have struck by now.
    ui.StepSeconds(1.0);
    EXPECT_TRUE(Active(*a)) << "the old hide never deactivates it";
    EXPECT_FLOAT_EQ(Alpha(*a), 1);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].what, "shown") << "the old hide's callback never runs";
}

TEST_F(MenuSystemTest, AScreenWithoutPanelOnlyFades) {
    ProbeScreen* bare = Screen("Bare", false);
    MenuSystem& system = System();
    EXPECT_FALSE(bare->panelXfm);
    system.ShowScreen(bare, 0.5f, Stamp("shown"));
    ui.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(Alpha(*bare), 1);
    EXPECT_EQ(done.size(), 1u);
    EXPECT_EQ(ui.events().currentSelectedGameObject(), nullptr) << "no default item leaves nothing focused";
}

TEST_F(MenuSystemTest, RequestsThatCannotBeMetChangeNothing) {
    ProbeScreen* a = Screen("A");
    MenuSystem& system = System();
    // Both requests meet an empty history, so there is nothing to leave.
    system.GoBack(0.5f, Stamp("back"));
    system.ExitAll(0.5f, Stamp("exit"));
    system.ShowScreen(a, 0, nullptr);
    system.ShowScreen(nullptr, 0.5f, Stamp("null"));
    ui.StepSeconds(0.6);
    EXPECT_TRUE(done.empty()) << "callbacks of refused requests are dropped";
    EXPECT_THAT(History(), ElementsAre(a));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Attempting to show null Menu Screen"), 1);
    EXPECT_EQ(system.GetScreen("A"), a);
    EXPECT_THROW((void)system.GetScreen("Missing"), std::out_of_range);
}

TEST_F(MenuSystemTest, TheFirstFrameHidesEveryScreenButTheCurrentAndLaterNamesWin) {
    ProbeScreen* a = Screen("A");
    ProbeScreen* b = Screen("B");
    ProbeScreen* twin = Screen("B");
    // Built without System(), which would run the first frame before the show could be requested.
    menus = ui.Element("Menus", nullptr)->AddComponent<MenuSystem>();
    menus->ShowScreen(a, 0, nullptr);  // as the game controller may, before the system's first frame
    ui.Step();
    EXPECT_TRUE(Active(*a));
    EXPECT_FALSE(Active(*b));
    EXPECT_FALSE(Active(*twin));
    EXPECT_EQ(menus->GetScreen("B"), twin);
    // Three screens but two names: the twin replaces B in the lookup. B is still hidden above, so
    // hiding cannot depend on the lookup alone.
    EXPECT_EQ(menus->screens.size(), 2u);
}

}  // namespace
}  // namespace Halvex::Spiralrun
