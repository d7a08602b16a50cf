/*
 * Checks that the back key goes to the owner opened last and passes to the one beneath when that
 * owner closes or is destroyed. Each test opens owners whose callbacks append their names to one
 * string, which so records who answered and in what order. The stack is reached through static
 * calls and the first test expects it empty, so each test closes or destroys what it opened.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "game/ui/BackKeyStack.h"
#include "tests/game/ui/MenuTestScene.h"

namespace Halvex::Spiralrun {
namespace {

class BackKeyStackTest : public testing::Test {
protected:
    // An owner that writes its name into `answered` when it gets the back key.
    Engine::Component& Opened(const std::string& name) {
        Engine::Component& owner = *ui.Grouped(name)->GetComponent<Engine::CanvasGroup>();
        // Appends instead of assigning, so repeated or extra answers show: dialog and then panel
        // reads "dialogpanel".
        BackKeyStack::Open(owner, [this, name] { answered += name; });
        return owner;
    }

    Testing::MenuTestScene ui;
    std::string answered;
};

TEST_F(BackKeyStackTest, TheLastOpenedAnswersAndClosingItGivesTheKeyBackToTheOneUnder) {
    EXPECT_FALSE(BackKeyStack::AnyOpen());
    EXPECT_FALSE(BackKeyStack::Offer()) << "nothing open: the key is the game's";

    Engine::Component& panel = Opened("panel");
    Engine::Component& dialog = Opened("dialog");
    EXPECT_TRUE(BackKeyStack::AnyOpen());
    EXPECT_TRUE(BackKeyStack::Offer());
    EXPECT_EQ(answered, "dialog");

    BackKeyStack::Close(dialog);
    EXPECT_TRUE(BackKeyStack::Offer());
    EXPECT_EQ(answered, "dialogpanel");

    BackKeyStack::Close(panel);
    EXPECT_FALSE(BackKeyStack::Offer());
    EXPECT_EQ(answered, "dialogpanel");
}

TEST_F(BackKeyStackTest, AnOwnerDestroyedWithoutClosingHoldsNothing) {
    Engine::Component& panel = Opened("panel");
    Engine::Component& dialog = Opened("dialog");

    // Gone without closing, as a scene unloaded under its dialog.
    Engine::Object::Destroy(dialog.gameObject());
    EXPECT_TRUE(BackKeyStack::Offer());
    EXPECT_EQ(answered, "panel") << "the key goes past the destroyed dialog";
    Engine::Object::Destroy(panel.gameObject());
    // The unchanged string below shows that no callback ran for this offer.
    EXPECT_FALSE(BackKeyStack::Offer());
    EXPECT_FALSE(BackKeyStack::AnyOpen());
    EXPECT_EQ(answered, "panel");
}

}  // namespace
}  // namespace Halvex::Spiralrun
