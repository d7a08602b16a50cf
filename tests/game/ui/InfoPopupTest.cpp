/*
 * Drives a popup through simulated frames and checks its opacity, its tilt about x and its text at
 * chosen moments. The fixture builds one popup with a label beneath it and steps once, so a test
 * starts with the popup already hidden. A test then calls ShowMessage, lets scene time pass with
 * Step or StepSeconds, and reads the outcome through Alpha and AngleX.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "game/ui/InfoPopup.h"
#include "tests/game/ui/MenuTestScene.h"

namespace Halvex::Spiralrun {
namespace {

// The game controller's values: 0.3 s in, 2 s held, 0.3 s out.
constexpr float hold = 2.0f;
constexpr float fade = 0.3f;

class InfoPopupTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject* object = ui.Grouped("Popup");
        // The test never hands the label to the popup, so the label is in place before the popup
        // component is added and before the first frame runs.
        label = ui.Element("Label", object)->AddComponent<Engine::Text>();
        popup = object->AddComponent<InfoPopup>();
        ui.Step();
    }
    float Alpha() const { return popup->canvasGroup->alpha; }
    float AngleX() const {
        // Turns an angle reported from 0 to 360 into a signed one: 270 becomes -90, the edge-on
        // pose, while 45 stays as it is.
        const float x = popup->transform()->localEulerAngles().x;
        return x > 180 ? x - 360 : x;
    }

    Testing::MenuTestScene ui;
    Engine::Text* label = nullptr;
    InfoPopup* popup = nullptr;
};

TEST_F(InfoPopupTest, AMessageSwingsInHoldsAndSwingsOutLeavingItsText) {
    EXPECT_FLOAT_EQ(Alpha(), 0) << "hidden from the first frame";
    popup->ShowMessage("NEW RECORD!", hold, fade);
    EXPECT_EQ(label->text, "NEW RECORD!");
    EXPECT_TRUE(popup->isShowing);
    EXPECT_FLOAT_EQ(AngleX(), -90) << "edge-on at once";

    // Halfway through the 0.3 s swing from -90 to 0 a linear tilt stands at -45, while a fade that
    // eases out is already past one half.
    ui.StepSeconds(0.15);
    EXPECT_NEAR(AngleX(), -45, 1e-2) << "the swing is linear";
    EXPECT_GT(Alpha(), 0.5f) << "the fade eases out";
    ui.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_NEAR(AngleX(), 0, 1e-3);
    ui.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(Alpha(), 1) << "held for the whole duration";
    EXPECT_NEAR(AngleX(), 0, 1e-3);
    EXPECT_TRUE(popup->isShowing);

    ui.StepSeconds(0.4);
    EXPECT_FALSE(popup->isShowing);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_NEAR(AngleX(), -90, 1e-2);
    EXPECT_EQ(label->text, "NEW RECORD!") << "the last text stays";
}

TEST_F(InfoPopupTest, ASecondMessageReplacesTheFirstAndTheFirstFadeOutNeverRuns) {
    popup->ShowMessage("FIRST", hold, fade);
    ui.StepSeconds(1.0);
    ASSERT_FLOAT_EQ(Alpha(), 1);

    popup->ShowMessage("SECOND", hold, fade);
    EXPECT_EQ(label->text, "SECOND");
    EXPECT_FLOAT_EQ(AngleX(), -90) << "swings in again from edge-on";
    for (int frame = 0; frame < 6; ++frame) {
        ui.Step();
        EXPECT_FLOAT_EQ(Alpha(), 1) << "opacity stays full while it swings, frame " << frame;
    }
    // The first message would have faded out 2.3 s after it began.
    ui.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(Alpha(), 1) << "the first message's fade-out never runs";
    EXPECT_TRUE(popup->isShowing);
    ui.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(popup->isShowing);
}

TEST_F(InfoPopupTest, AMessageDuringTheFadeOutClimbsBackFromTheCurrentOpacity) {
    popup->ShowMessage("FIRST", hold, fade);
    ui.StepSeconds(2.45);
    const float fading = Alpha();
    // These two make sure the second message arrives in mid-fade; at 0 or 1 the no-jump check
    // would say nothing about that case.
    ASSERT_GT(fading, 0.0f);
    ASSERT_LT(fading, 1.0f);

    popup->ShowMessage("AGAIN", hold, fade);
    EXPECT_FLOAT_EQ(Alpha(), fading) << "no jump";
    ui.Step();
    EXPECT_GT(Alpha(), fading);
    ui.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_TRUE(popup->isShowing);
}

TEST_F(InfoPopupTest, APausedGameFreezesThePopupUntilTimeRunsAgain) {
    popup->ShowMessage("PAUSED", hold, fade);
    ui.StepSeconds(0.15);
    const float alpha = Alpha();
    const float angle = AngleX();
    Engine::Time::timeScale(0);
    // Five seconds exceed the message's whole 0.3 + 2 + 0.3 s, so a popup that ignored the time
    // scale would be gone by now.
    ui.StepSeconds(5.0);
    EXPECT_FLOAT_EQ(Alpha(), alpha);
    EXPECT_FLOAT_EQ(AngleX(), angle);
    EXPECT_TRUE(popup->isShowing);

    Engine::Time::timeScale(1);
    ui.StepSeconds(2.6);
    EXPECT_FALSE(popup->isShowing);
    EXPECT_FLOAT_EQ(Alpha(), 0);
}

}  // namespace
}  // namespace Halvex::Spiralrun
