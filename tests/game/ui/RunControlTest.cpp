/*
 * Checks that the buttons of the menus and the HUD reach whichever RunControl is being served, and
 * that the service ends with its owner. A recording control is registered through
 * RunControl::Serve together with an owner component. The screens are never handed the control, so
 * their calls have to find it by themselves. Each call adds a word to one string, which is
 * compared whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/NullReferenceError.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/DifficultyPanel.h"
#include "game/ui/HUD.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/RestartMenu.h"
#include "game/ui/RunControl.h"
#include "tests/game/ui/MenuTestScene.h"

namespace Halvex::Spiralrun {
namespace {

// Writes down what the screens ask, one word a call.
class RecordingRunControl : public RunControl {
public:
    // The semicolon closes each call, so the joined string shows the order of the calls as well as
    // a missing or repeated one.
    void StartCourse(const std::string& course) override { asked += "start " + course + ";"; }
    void PauseGame() override { asked += "pause;"; }
    void ResumeGame() override { asked += "resume;"; }
    void QuitGame() override { asked += "quit;"; }
    void ContinueWithAdvert() override { asked += "continue;"; }
    void OnShowMainMenu() override { asked += "menus;"; }

    std::string asked;
};

class RunControlTest : public testing::Test {
protected:
    // A component standing in for the game manager, whose lifetime the control's service follows.
    Engine::Component& Owner() { return *ui.Grouped("Controller")->GetComponent<Engine::CanvasGroup>(); }

    Testing::MenuTestScene ui;
    RecordingRunControl control;
};

TEST_F(RunControlTest, EachScreensButtonsAskTheRunOfWhoeverServes) {
    // Not activated: the screens' hooks look for their widgets, which these buttons need not.
    Engine::GameObject* screens = ui.Element("Screens", ui.canvas());
    screens->SetActive(false);
    auto* difficulty = ui.Element("Difficulty", screens)->AddComponent<DifficultyPanel>();
    auto* pause = ui.Element("Pause", screens)->AddComponent<PauseMenu>();
    auto* gameOver = ui.Element("GameOver", screens)->AddComponent<RestartMenu>();
    auto* hud = ui.Element("HUD", screens)->AddComponent<HUD>();
    RunControl::Serve(Owner(), control);

    difficulty->EasyPressed();
    difficulty->MediumPressed();
    difficulty->HardPressed();
    difficulty->DailyPressed();
    hud->PauseGame();
    pause->ResumeGame();
    pause->QuitGame();
    gameOver->ContinueWithAdvert();
    gameOver->OnShowMainMenu();
    EXPECT_EQ(control.asked,
              "start easy;start medium;start hard;start daily;pause;resume;quit;continue;menus;");
}

TEST_F(RunControlTest, NobodyAnswersOnceTheOwnerWithdrawsOrIsDestroyed) {
    // The test above serves without withdrawing, so when both run in one process this also relies
    // on the service having ended with that test's owner.
    EXPECT_THROW((void)RunControl::Current(), Engine::NullReferenceError) << "nobody has served yet";

    Engine::Component& first = Owner();
    RunControl::Serve(first, control);
    EXPECT_EQ(&RunControl::Current(), &control);
    RunControl::Withdraw(first);
    EXPECT_THROW((void)RunControl::Current(), Engine::NullReferenceError);

    // Owner() creates a new object on each call, so this is a different component from the first,
    // although both objects are called "Controller".
    Engine::Component& second = Owner();
    RunControl::Serve(second, control);
    // The first owner has already withdrawn, and both owners served the same control, so the
    // service must go by the owner and not by the control.
    RunControl::Withdraw(first);
    EXPECT_EQ(&RunControl::Current(), &control) << "only the owner serving withdraws it";
    // Gone without withdrawing, as a scene unloaded under it: never a dangling controller.
    Engine::Object::Destroy(second.gameObject());
    // No frame is stepped after Destroy, so the service has to be over at once.
    EXPECT_THROW((void)RunControl::Current(), Engine::NullReferenceError);
}

}  // namespace
}  // namespace Halvex::Spiralrun
