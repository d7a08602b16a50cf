/*
 * Drives the event system with simulated mouse, touch and key input and checks what is hit, what
 * clicks and where the focus goes. The fixture builds panels and counted buttons at positions
 * measured from the middle of the canvas, and Screen() turns such a position into a pointer
 * position. Tests set up objects, flags and input first, then step the harness so that the event
 * system sees them, and read the results last. Click counters, button states, the current
 * selection and a probe's journal serve as evidence.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/HookProbe.h"

namespace {

using Engine::Vector2;
using Testing::UiTestScene;

// A button with a click counter, on its own image.
struct CountedButton {
    Engine::Button* button;
    int clicks = 0;
};

// Shared by the tests for hits, clicks and focus. GroupGates builds on it as well, to run the same
// setup over a table of group settings.
class EventSystemTest : public testing::Test {
protected:
    // Puts a button on a new panel and counts its clicks. A null parent is what tests pass for a
    // button that sits under no other element of theirs. The default size of 200x80 reaches 100
    // units sideways and 40 up and down from the position, which the pointer positions in the
    // tests rely on.
    CountedButton& AddButton(const char* name, Engine::GameObject* parent, Vector2 position,
                             Vector2 size = {200, 80}) {
        auto& entry = buttons_.emplace_back();
        entry = std::make_unique<CountedButton>();
        entry->button = ui.Panel(name, parent, position, size)->AddComponent<Engine::Button>();
        // The listener keeps a plain pointer to the counter, so the counter must stay at one
        // address for as long as the button can be clicked.
        entry->button->OnClicked.Add([counted = entry.get()] { ++counted->clicks; });
        return *entry;
    }

    UiTestScene ui;
    // Each counter has its own heap allocation, so the references handed out by AddButton and the
    // pointers held by the listeners stay valid when a later AddButton makes the vector grow.
    std::vector<std::unique_ptr<CountedButton>> buttons_;
};

// ---- hits ----------------------------------------------------------------------------------------

TEST_F(EventSystemTest, TheTopmostTargetIsHitAndCanvasesStackBySortingOrder) {
    // Front is a child of Back and is drawn over it. Back reaches 200 units from the middle and
    // Front 50, so x = 0 hits Front, x = 150 only Back, and x = 300 neither.
    Engine::GameObject* back = ui.Panel("Back", nullptr, {0, 0}, {400, 400});
    Engine::GameObject* front = ui.Panel("Front", back, {0, 0}, {100, 100});
    ui.harness().Step();
    EXPECT_EQ(Engine::EventSystem::RaycastTop(UiTestScene::Screen({0, 0})), front);
    EXPECT_EQ(Engine::EventSystem::RaycastTop(UiTestScene::Screen({150, 0})), back);
    EXPECT_EQ(Engine::EventSystem::RaycastTop(UiTestScene::Screen({300, 0})), nullptr);

    // A second canvas drawn later covers the first wherever it has targets.
    Engine::GameObject* overlay = ui.Element("Overlay", nullptr);
    overlay->AddComponent<Engine::Canvas>()->sortingOrder = 5;
    Engine::GameObject* dialog = ui.Panel("Dialog", overlay, {0, 0}, {50, 50});
    ui.harness().Step();
    // Dialog reaches 25 units from the middle: x = 0 lies on it, while x = 40 is past its edge but
    // still within Front. The higher canvas therefore takes the pointer only where it has a
    // target, not over its whole area.
    EXPECT_EQ(Engine::EventSystem::RaycastTop(UiTestScene::Screen({0, 0})), dialog);
    EXPECT_EQ(Engine::EventSystem::RaycastTop(UiTestScene::Screen({40, 0})), front);
}

TEST_F(EventSystemTest, InactiveObjectsAndNonTargetsAreNotHit) {
    Engine::GameObject* back = ui.Panel("Back", nullptr, {0, 0}, {400, 400});
    Engine::GameObject* hidden = ui.Panel("Hidden", back, {0, 0}, {100, 100});
    Engine::GameObject* decoration = ui.Panel("Decoration", back, {0, 0}, {100, 100});
    // Both children cover the middle of Back and would be hit before it. Each is ruled out in a
    // different way, one by being inactive and the other by its image's raycastTarget flag, which
    // leaves Back as the answer.
    hidden->SetActive(false);
    decoration->GetComponent<Engine::Image>()->raycastTarget = false;
    ui.harness().Step();
    EXPECT_EQ(Engine::EventSystem::RaycastTop(UiTestScene::Screen({0, 0})), back);
}

// One setting of the inner group with the results it must give. A hit and a click are expected
// separately, because a button can catch the pointer and still not click.
struct GroupCase {
    const char* name;
    float alpha;
    bool interactable;
    bool blocksRaycasts;
    bool ignoreParentGroups;
    bool frontHit;     // the front button is what the pointer reaches
    int frontClicks;   // clicks the front button runs
    int behindClicks;  // clicks the button behind runs
};

// Takes WithParamInterface rather than TestWithParam because EventSystemTest already derives from
// testing::Test, and a second copy of that base would make the class ambiguous.
class GroupGates : public EventSystemTest, public testing::WithParamInterface<GroupCase> {};

// The front button sits inside two nested groups: the outer one is not interactable, the case sets
// the inner one (which escapes the outer one only by ignoring its parents).
TEST_P(GroupGates, DecideWhatThePointerReachesAndWhatClicks) {
    const GroupCase& c = GetParam();
    // Behind is larger than Front and shares its middle, so a pointer that passes through Front at
    // that point lands on Behind and shows up in its counter.
    CountedButton& behind = AddButton("Behind", nullptr, {0, 0}, {400, 400});
    Engine::GameObject* screen = ui.Box("Screen", nullptr, {0, 0}, {300, 300});
    auto* outer = screen->AddComponent<Engine::CanvasGroup>();
    outer->interactable = false;
    Engine::GameObject* panel = ui.Box("Panel", screen, {0, 0}, {300, 300});
    auto* inner = panel->AddComponent<Engine::CanvasGroup>();
    inner->alpha = c.alpha;
    inner->interactable = c.interactable;
    inner->blocksRaycasts = c.blocksRaycasts;
    inner->ignoreParentGroups = c.ignoreParentGroups;
    CountedButton& front = AddButton("Front", panel, {0, 0});
    ui.harness().Step();

    // Compares the outcome as a bool, since a case that expects no hit on Front only says that
    // something else is reached. The click counters below tell whether that was the button behind.
    EXPECT_EQ(Engine::EventSystem::RaycastTop(UiTestScene::Screen({0, 0})) == front.button->gameObject(),
              c.frontHit);
    ui.Click(UiTestScene::Screen({0, 0}));
    EXPECT_EQ(front.clicks, c.frontClicks);
    EXPECT_EQ(behind.clicks, c.behindClicks);
}

INSTANTIATE_TEST_SUITE_P(
    Nesting, GroupGates,
    testing::Values(
        // The outer group is not interactable: the inner one inherits that.
        GroupCase{"OuterNotInteractable", 1, true, true, false, true, 0, 0},
        // Ignoring the parents frees the inner group from the outer one.
        GroupCase{"IgnoresParents", 1, true, true, true, true, 1, 0},
        // Invisible but blocking: the pointer stops at the front button, which still clicks.
        GroupCase{"AlphaZeroStillBlocks", 0, true, true, true, true, 1, 0},
        // Not interactable: it still catches the pointer, so nothing clicks.
        GroupCase{"NotInteractableBlocks", 1, false, true, true, true, 0, 0},
        // Not blocking: the pointer passes through to the button behind.
        GroupCase{"PassesThrough", 1, true, false, true, false, 0, 1}),
    [](const testing::TestParamInfo<GroupCase>& param) { return param.param.name; });

TEST_F(EventSystemTest, AButtonTurnedEdgeOnAboutXCannotBeHit) {
    CountedButton& front = AddButton("Front", nullptr, {0, 0});
    // Turning about X scales the height on screen by the cosine of the angle. At 90 degrees
    // nothing is left of it; at 60 degrees 80 units become 40, so the button reaches 20 up and
    // down: y = 15 hits and y = 25 misses.
    front.button->transform()->localEulerAngles({90, 0, 0});
    ui.harness().Step();
    EXPECT_EQ(Engine::EventSystem::RaycastTop(UiTestScene::Screen({0, 0})), nullptr);
    front.button->transform()->localEulerAngles({60, 0, 0});  // squashed to half height
    ui.harness().Step();
    EXPECT_EQ(Engine::EventSystem::RaycastTop(UiTestScene::Screen({0, 15})), front.button->gameObject());
    EXPECT_EQ(Engine::EventSystem::RaycastTop(UiTestScene::Screen({0, 25})), nullptr);
}

// ---- clicks --------------------------------------------------------------------------------------

TEST_F(EventSystemTest, AScriptedClickRunsTheActionListOnce) {
    Engine::GameObject* screen = ui.Box("Screen", nullptr, {0, 0}, {600, 600});
    // A group left at its default settings must not stop the click.
    screen->AddComponent<Engine::CanvasGroup>();
    CountedButton& counted = AddButton("Play", screen, {100, 0});
    auto* probe = ui.harness().Create("Probe")->AddComponent<Testing::HookProbe>();
    probe->label = "probe";
    // The action names its target method by a string, so this covers the list stored on the
    // button, while the counter covers the listener added in code. One click has to run both.
    counted.button->onClick.actions.push_back({probe->Liveness(), "Ping", Engine::Argument{}});
    // The journal is static and may already hold entries, so it is emptied just before the click
    // that is to be counted.
    Testing::HookProbe::Journal().clear();

    ui.Click(UiTestScene::Screen({100, 0}));
    // The extra frames give an action that wrongly repeats the chance to show up in the count.
    ui.harness().Step(3);
    const auto& journal = Testing::HookProbe::Journal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "probe:Ping"), 1);
    EXPECT_EQ(counted.clicks, 1);
}

TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    CountedButton& left = AddButton("Left", nullptr, {-300, 0});
    CountedButton& right = AddButton("Right", nullptr, {300, 0});
    ui.harness().Step();
    ui.input().MoveMouse(UiTestScene::Screen({-300, 0}));
    ui.input().MouseDown(0);
    ui.harness().Step();
    EXPECT_TRUE(left.button->IsPressed());
    // The move and the release arrive in the same step, over a button that did not get the press.
    // Neither button may click, and Left must also drop its pressed state.
    ui.input().MoveMouse(UiTestScene::Screen({300, 0}));
    ui.input().MouseUp(0);
    ui.harness().Step();
    EXPECT_EQ(left.clicks, 0);
    EXPECT_EQ(right.clicks, 0);
    EXPECT_FALSE(left.button->IsPressed());

    // The counterpart by touch: finger 3 goes down and up on Right, with a step after each so that
    // the press and the release are seen in separate frames. That makes exactly one click.
    ui.input().TouchBegin(3, UiTestScene::Screen({300, 0}));
    ui.harness().Step();
    ui.input().TouchEnd(3);
    ui.harness().Step();
    EXPECT_EQ(right.clicks, 1);
}

TEST_F(EventSystemTest, StateTintsFollowThePointer) {
    CountedButton& counted = AddButton("Button", nullptr, {0, 0});
    Engine::Button& button = *counted.button;
    ui.input().MoveMouse(UiTestScene::Screen({0, 0}));
    ui.harness().Step();
    EXPECT_EQ(button.StateColor(), button.highlightedColor);
    ui.input().MouseDown(0);
    ui.harness().Step();
    EXPECT_EQ(button.StateColor(), button.pressedColor);
    // The mouse button is still down and no step follows, so StateColor() must work from the
    // current flags, and being disabled must win over being pressed.
    button.interactable = false;
    EXPECT_EQ(button.StateColor(), button.disabledColor);
}

// Tints are applied by calling ApplyTints directly, without a frame step. Three cases sit side by
// side: a button switched off itself, a button switched off through its group, and a usable button
// nested in the first.
TEST_F(EventSystemTest, AControlSwitchedOffIsDrawnFadedAsAWholeAndAGroupOffOnlyTintsItsPlate) {
    CountedButton& off = AddButton("Off", nullptr, {-300, 0});
    auto* offCaption =
        ui.Panel("Caption", off.button->gameObject(), {0, 0}, {40, 40})->GetComponent<Engine::Image>();
    Engine::GameObject* sliding = ui.Box("Sliding", nullptr, {300, 0}, {300, 300});
    sliding->AddComponent<Engine::CanvasGroup>()->interactable = false;
    CountedButton& inGroup = AddButton("InGroup", sliding, {0, 0});
    auto* groupCaption =
        ui.Panel("Caption", inGroup.button->gameObject(), {0, 0}, {40, 40})->GetComponent<Engine::Image>();
    // A control inside the switched-off one keeps its own look.
    CountedButton& nested = AddButton("Nested", off.button->gameObject(), {0, 0}, {60, 60});
    auto* nestedCaption =
        ui.Panel("Caption", nested.button->gameObject(), {0, 0}, {20, 20})->GetComponent<Engine::Image>();
    // White with only the alpha of the disabled colour: a caption under a switched-off control
    // fades but keeps its hue, while the control's own image takes the whole disabled colour.
    const Engine::Color faded{1, 1, 1, off.button->disabledColor.a};

    off.button->interactable = false;
    Engine::Selectable::ApplyTints(ui.canvas()->GetComponentsInChildren<Engine::Selectable>());
    EXPECT_EQ(off.button->GetComponent<Engine::Image>()->tint(), off.button->disabledColor);
    EXPECT_EQ(offCaption->tint(), faded);
    EXPECT_EQ(inGroup.button->GetComponent<Engine::Image>()->tint(), inGroup.button->disabledColor);
    EXPECT_EQ(groupCaption->tint(), Engine::Color::White());
    EXPECT_EQ(nested.button->GetComponent<Engine::Image>()->tint(), nested.button->normalColor);
    EXPECT_EQ(nestedCaption->tint(), Engine::Color::White());

    // Applying the tints again has to undo the fade, so the caption may not keep the alpha from
    // the earlier pass.
    off.button->interactable = true;
    Engine::Selectable::ApplyTints(ui.canvas()->GetComponentsInChildren<Engine::Selectable>());
    EXPECT_EQ(offCaption->tint(), Engine::Color::White()) << "switched on again, the caption is bright";
}

TEST_F(EventSystemTest, AToggleFlipsAndRaisesItsValue) {
    auto* toggle = ui.Panel("Sound", nullptr, {0, 0}, {80, 80})->AddComponent<Engine::Toggle>();
    auto* check = ui.Panel("Check", toggle->gameObject(), {0, 0}, {40, 40})->GetComponent<Engine::Image>();
    toggle->graphic = check;
    // Starts switched on, before any listener is added, so the first click turns it off and the
    // values raised are false, then true.
    toggle->SetIsOnWithoutNotify(true);
    std::vector<bool> raised;
    toggle->OnValueChanged.Add([&raised](bool on) { raised.push_back(on); });
    // A scene action that takes the value: the check object's SetActive receives it.
    Engine::GameObject* badge = ui.Box("Badge", nullptr, {500, 0}, {10, 10});
    // The stored argument is empty, yet the badge ends up inactive after the first click and
    // active after the second: the toggle's new value is what SetActive gets.
    toggle->onValueChanged.actions.push_back({badge->Liveness(), "SetActive", Engine::Argument{}});

    ui.Click(UiTestScene::Screen({0, 0}));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    EXPECT_FALSE(badge->activeSelf());
    ui.Click(UiTestScene::Screen({0, 0}));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));

    // Neither call may raise: the first is the silent setter, and the second sets the value the
    // toggle already has. The count stays at the two clicks.
    toggle->SetIsOnWithoutNotify(false);
    toggle->isOn(false);
    EXPECT_EQ(raised.size(), 2u);
}

// ---- focus ---------------------------------------------------------------------------------------

TEST_F(EventSystemTest, ArrowsAndTabMoveTheFocusAndSubmitPressesIt) {
    CountedButton& top = AddButton("Top", nullptr, {0, 200});
    CountedButton& middle = AddButton("Middle", nullptr, {0, 0});
    CountedButton& bottom = AddButton("Bottom", nullptr, {0, -200});
    CountedButton& side = AddButton("Side", nullptr, {400, 0});
    ui.harness().Step();
    ui.events().SetSelectedGameObject(middle.button->gameObject());
    EXPECT_TRUE(middle.button->IsSelected());

    ui.Tap(Engine::Key::UpArrow);
    EXPECT_EQ(ui.events().currentSelectedGameObject(), top.button->gameObject());
    EXPECT_FALSE(middle.button->IsSelected());
    ui.Tap(Engine::Key::DownArrow);
    ui.Tap(Engine::Key::DownArrow);
    EXPECT_EQ(ui.events().currentSelectedGameObject(), bottom.button->gameObject());
    ui.Tap(Engine::Key::RightArrow);
    EXPECT_EQ(ui.events().currentSelectedGameObject(), side.button->gameObject());
    ui.Tap(Engine::Key::Tab);  // Side is last in hierarchy order: wraps to the first
    EXPECT_EQ(ui.events().currentSelectedGameObject(), top.button->gameObject());

    ui.Tap(Engine::Key::Return);
    ui.Tap(Engine::Key::Space);
    EXPECT_EQ(top.clicks, 2);
    EXPECT_EQ(middle.clicks + bottom.clicks + side.clicks, 0);
}

TEST_F(EventSystemTest, AnOpenDialogKeepsTheKeysFocusAmongItsOwnControls) {
    CountedButton& under = AddButton("Under", nullptr, {0, 200});
    // Level with Under and to its right, so the right arrow would lead here if the dialog did not
    // hold the keys. The end of the test makes that very move once the dialog is closed.
    CountedButton& beside = AddButton("Beside", nullptr, {400, 200});
    Engine::GameObject* dialog = ui.Element("Dialog", nullptr);
    auto* dialogCanvas = dialog->AddComponent<Engine::Canvas>();
    dialogCanvas->sortingOrder = 5;
    // The modal flag is set together with a higher sorting order, so the dialog is both on top and
    // the holder of the keys.
    dialogCanvas->modal = true;
    CountedButton& ok = AddButton("Ok", dialog, {0, 0});
    CountedButton& cancel = AddButton("Cancel", dialog, {0, -200});
    ui.harness().Step();
    ui.events().SetSelectedGameObject(under.button->gameObject());

    // The focus left under the dialog takes no key: Enter presses nothing there.
    ui.Tap(Engine::Key::Return);
    EXPECT_EQ(under.clicks, 0);
    for (Engine::Key key : {Engine::Key::Tab, Engine::Key::RightArrow}) {
        // Puts the focus back under the dialog before each key, as the key before it has already
        // moved the focus to Ok.
        ui.events().SetSelectedGameObject(under.button->gameObject());
        ui.Tap(key);
        EXPECT_EQ(ui.events().currentSelectedGameObject(), ok.button->gameObject())
            << "a key moves the focus into the dialog, never beside it";
    }
    // Includes moves with no control in their direction, such as left and right in a column of
    // two. The focus may stay or wrap, but it must remain on Ok or Cancel.
    for (Engine::Key key : {Engine::Key::Tab, Engine::Key::Tab, Engine::Key::UpArrow, Engine::Key::UpArrow,
                            Engine::Key::LeftArrow, Engine::Key::RightArrow}) {
        ui.Tap(key);
        const Engine::GameObject* focused = ui.events().currentSelectedGameObject();
        EXPECT_TRUE(focused == ok.button->gameObject() || focused == cancel.button->gameObject());
    }
    ui.events().SetSelectedGameObject(cancel.button->gameObject());
    ui.Tap(Engine::Key::Return);
    EXPECT_EQ(cancel.clicks, 1);

    // Closed, the dialog gives the keys back to the screen under it.
    dialog->SetActive(false);
    ui.events().SetSelectedGameObject(under.button->gameObject());
    ui.Tap(Engine::Key::RightArrow);
    EXPECT_EQ(ui.events().currentSelectedGameObject(), beside.button->gameObject());
    ui.Tap(Engine::Key::Return);
    EXPECT_EQ(beside.clicks, 1);
    // Both buttons held the focus at some point, but no submit key reached them while it could
    // act, so neither may have clicked.
    EXPECT_EQ(under.clicks + ok.clicks, 0);
}

TEST_F(EventSystemTest, FocusSkipsWhatCannotBeUsed) {
    CountedButton& top = AddButton("Top", nullptr, {0, 200});
    CountedButton& middle = AddButton("Middle", nullptr, {0, 0});
    CountedButton& bottom = AddButton("Bottom", nullptr, {0, -200});
    // With Middle unusable, the down arrow from Top has to go past it to Bottom.
    middle.button->interactable = false;
    ui.harness().Step();

    ui.Tap(Engine::Key::DownArrow);  // nothing focused yet: the first usable element takes it
    EXPECT_EQ(ui.events().currentSelectedGameObject(), top.button->gameObject());
    ui.Tap(Engine::Key::DownArrow);
    EXPECT_EQ(ui.events().currentSelectedGameObject(), bottom.button->gameObject());

    // A focused button that became unusable is not pressed.
    bottom.button->interactable = false;
    ui.Tap(Engine::Key::Return);
    EXPECT_EQ(bottom.clicks, 0);
    // Clearing the selection must also reach the button that held it, even though that button can
    // no longer be used.
    ui.events().SetSelectedGameObject(nullptr);
    EXPECT_FALSE(bottom.button->IsSelected());
}

TEST_F(EventSystemTest, PressingAButtonFocusesItAndPressingNothingClearsTheFocus) {
    CountedButton& counted = AddButton("Button", nullptr, {0, 0});
    ui.Click(UiTestScene::Screen({0, 0}));
    EXPECT_EQ(ui.events().currentSelectedGameObject(), counted.button->gameObject());
    // This point lies outside the 200x80 button, so the press lands on nothing and takes the focus
    // away.
    ui.Click(UiTestScene::Screen({500, 300}));
    EXPECT_EQ(ui.events().currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, TheFirstSelectedObjectTakesTheFocusAtStart) {
    CountedButton& counted = AddButton("Button", nullptr, {0, 0});
    Engine::GameObject* second = ui.Element("SecondEvents", nullptr);
    // The scene's own event system is switched off before the second one is added, so that the
    // second becomes the current one.
    ui.events().enabled(false);
    auto* events = second->AddComponent<Engine::EventSystem>();
    // Set before the first step, because the object is picked up when the event system starts.
    events->firstSelectedGameObject = counted.button->gameObject();
    ui.harness().Step();
    EXPECT_EQ(Engine::EventSystem::current(), events);
    EXPECT_TRUE(counted.button->IsSelected());
}

}  // namespace
