/*
 * Drives the input system from a script and checks what game code reads back through the static
 * Input class. Script calls made between two frames take effect when the module samples its source
 * at the start of the next one, so a test scripts events, steps a frame and then reads. A probe
 * component records key and axis values per frame, so an index in its lists is a frame number. The
 * emulation tests put a further layer between script and module, which makes touches from the
 * mouse and tilt from keys.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputState.h"
#include "engine/input/MobileEmulation.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/SceneHarness.h"

namespace {

using namespace Engine;

// Records, in every frame tick, what the game would read from Input.
class InputProbe final : public Component {
    ENGINE_COMPONENT(InputProbe)
public:
    static void Describe(TypeBuilder<InputProbe>& type) { type.Name("Tests.InputProbe"); }
    std::vector<bool> escapeDown, escapeHeld, escapeUp;
    std::vector<float> horizontal;
    void OnUpdate() override {
        escapeDown.push_back(Input::GetKeyDown(Key::Escape));
        escapeHeld.push_back(Input::GetKey(Key::Escape));
        escapeUp.push_back(Input::GetKeyUp(Key::Escape));
        horizontal.push_back(Input::GetAxis("Horizontal"));
    }
};
ENGINE_DEFINE_COMPONENT(InputProbe)

// A runtime whose input comes from a script, sampled in the frame-begin phase.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { harness_.runtime().AddModule(&module_); }
    // Members are destroyed in reverse order, so module_ goes before harness_. Removing it here
    // keeps the runtime from holding a pointer to a dead module.
    void TearDown() override { harness_.runtime().RemoveModule(&module_); }
    InputProbe* Probe() { return harness_.Create("Probe")->AddComponent<InputProbe>(); }
    void Frame(double seconds = 0.1) { harness_.Step(1, seconds); }

    Testing::SceneHarness harness_;
    ScriptedInputSource script_;
    // Declared after script_, because it is built on that source and must be gone before it.
    InputModule module_{script_};
};

TEST_F(InputTest, KeyDownIsTrueInExactlyOneFramePerPress) {
    InputProbe* probe = Probe();
    script_.KeyDown(Key::Escape);
    Frame();
    Frame();
    Frame();
    script_.KeyUp(Key::Escape);
    Frame();
    Frame();
    script_.Tap(Key::Escape);  // pressed and released between two frames
    Frame();
    Frame();
    script_.KeyDown(Key::Escape);
    script_.KeyDown(Key::Escape);  // a repeat while held is no new press
    Frame();
    // One column per frame. In the sixth, the tap, down and up are both true while held is false,
    // so code that polls GetKey alone misses it. In the eighth, two key-down events count as one
    // press.
    EXPECT_EQ(probe->escapeDown, (std::vector<bool>{true, false, false, false, false, true, false, true}));
    EXPECT_EQ(probe->escapeHeld, (std::vector<bool>{true, true, true, false, false, false, false, true}));
    EXPECT_EQ(probe->escapeUp, (std::vector<bool>{false, false, false, true, false, true, false, false}));
}

struct AxisStep {
    std::optional<float> raw;  // set before the frame; nullopt keeps the last one
    float expected;            // GetAxis in that frame (frames of 0.1 s)
};

class InputAxis : public InputTest, public ::testing::WithParamInterface<std::vector<AxisStep>> {};

// The value moves by at most 3/s, or 0.3 in a frame of 0.1 s, and stops at its target: 0.9 goes to
// 1.0, not 1.2. On a reversal it first drops to 0, so 0.6 becomes -0.3 in one frame and not 0.3.
TEST_P(InputAxis, EasesTowardTheRawValueAndSnapsThroughZeroOnReversal) {
    InputProbe* probe = Probe();
    std::vector<float> expected;
    for (const AxisStep& step : GetParam()) {
        if (step.raw) script_.SetAxisRaw("Horizontal", *step.raw);
        Frame();
        expected.push_back(step.expected);
    }
    // Must stop the test on a mismatch, since the loop below indexes both lists by the same count.
    ASSERT_EQ(probe->horizontal.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(probe->horizontal[i], expected[i], 1e-4f) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Sequences, InputAxis,
                         ::testing::Values(
                             // Press and hold right, then let go: up at 3/s, back down at 3/s.
                             std::vector<AxisStep>{{1.0f, 0.3f},
                                                   {{}, 0.6f},
                                                   {{}, 0.9f},
                                                   {{}, 1.0f},
                                                   {0.0f, 0.7f},
                                                   {{}, 0.4f},
                                                   {{}, 0.1f},
                                                   {{}, 0.0f}},
                             // Flip from right to left: the value jumps to 0 and eases from there.
                             std::vector<AxisStep>{{1.0f, 0.3f}, {{}, 0.6f}, {-1.0f, -0.3f}, {{}, -0.6f}},
                             // A half push eases only to half.
                             std::vector<AxisStep>{{0.5f, 0.3f}, {{}, 0.5f}, {{}, 0.5f}}));

TEST_F(InputTest, ArrowsAndLettersDriveTheAxisAndTheStickNeedsNoEasing) {
    InputProbe* probe = Probe();
    script_.KeyDown(Key::D);
    Frame();
    script_.KeyUp(Key::D);
    // D is released and the arrow pressed before the same frame: 0.3 snaps to 0 and eases to -0.3.
    // Without the snap it would read 0.
    script_.KeyDown(Key::LeftArrow);
    Frame();
    script_.KeyUp(Key::LeftArrow);
    // The stick's value is read as it is; easing would have given 0.3 in this frame.
    script_.SetStick(0.8f);
    Frame();
    script_.SetStick(0.1f);  // inside the dead zone
    Frame();
    EXPECT_NEAR(probe->horizontal[0], 0.3f, 1e-4f);
    EXPECT_NEAR(probe->horizontal[1], -0.3f, 1e-4f);
    EXPECT_NEAR(probe->horizontal[2], 0.8f, 1e-4f);
    EXPECT_NEAR(probe->horizontal[3], 0.0f, 1e-4f);
    // An unknown axis name throws instead of reading as 0; the cast marks the result as dropped on
    // purpose.
    EXPECT_THROW((void)Input::GetAxis("Sideways"), std::invalid_argument);
}

TEST_F(InputTest, RebindingAnAxisMovesItToTheNewKeysAndAStartingModuleRestoresTheDefaults) {
    InputProbe* probe = Probe();
    const AxisKeys defaults = Input::GetAxisKeys("Horizontal");
    EXPECT_EQ(defaults, (AxisKeys{Key::LeftArrow, Key::RightArrow, Key::A, Key::D}));
    // The first key pushes the axis negative and the second positive, as the J and L frames below
    // show. None leaves a slot without a key.
    Input::SetAxisKeys("Horizontal", {Key::J, Key::L, Key::None, Key::None});
    // Four old keys with a pressed and a released frame each fill entries 0 to 7 with zeros. J
    // then gives entry 8 and L entry 9.
    for (Key key : {Key::LeftArrow, Key::A, Key::RightArrow, Key::D}) {
        script_.KeyDown(key);
        Frame();
        script_.KeyUp(key);
        Frame();
    }
    script_.KeyDown(Key::J);
    Frame();
    script_.KeyUp(Key::J);
    script_.KeyDown(Key::L);
    Frame();
    script_.KeyUp(Key::L);
    ASSERT_EQ(probe->horizontal.size(), 10u);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(probe->horizontal[i], 0.0f) << "old key, frame " << i;
    EXPECT_NEAR(probe->horizontal[8], -0.3f, 1e-4f);
    EXPECT_NEAR(probe->horizontal[9], 0.3f, 1e-4f) << "snapped through 0, then eased";
    EXPECT_THROW(Input::SetAxisKeys("Sideways", defaults), std::invalid_argument);

    ScriptedInputSource otherScript;
    // The bindings are shared static state, and constructing a module is enough to reset them. The
    // fixture builds a new module for each test, so a rebinding does not carry over to the next
    // one.
    InputModule restarted{otherScript};
    EXPECT_EQ(Input::GetAxisKeys("Horizontal"), defaults);
}

TEST_F(InputTest, TheFirstKeyDownIsTheLowestPressedThisFrameAndNoneOtherwise) {
    Frame();
    EXPECT_EQ(Input::GetFirstKeyDown(), Key::None);
    // P is pressed second and still wins: the choice goes by the order of the Key values, not by
    // the order of the presses.
    script_.KeyDown(Key::RightArrow);
    script_.KeyDown(Key::P);
    Frame();
    EXPECT_EQ(Input::GetFirstKeyDown(), Key::P);
    Frame();
    EXPECT_EQ(Input::GetFirstKeyDown(), Key::None) << "held keys are no new press";
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesAndLeaveAfterEnding) {
    // 3 is the finger's id, while GetTouch takes a position in the list of current touches, here
    // 0.
    script_.TouchBegin(3, {10, 20});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));
    // A frame without news of the finger turns its phase to Stationary.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    script_.TouchMove(3, {15, 18});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The move since the frame before: 15 - 10 and 18 - 20.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, -2));
    script_.TouchEnd(3);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays listed for the one frame that shows Ended; after that its index is out
    // of range and throws.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW((void)Input::GetTouch(0), std::out_of_range);
}

// Both events arrive before one frame, but the end is held back to the next so that no phase is
// skipped. A tapped key differs: its down and up share a frame.
TEST_F(InputTest, AQuickTapStillShowsItsBeganFrameBeforeEnding) {
    script_.TouchBegin(1, {5, 5});
    script_.TouchEnd(1);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MouseButtonsAndPosition) {
    script_.MoveMouse({100, 50});
    script_.MouseDown(0);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 50, 0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    script_.MouseUp(0);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A button number that was not pressed reads as false and does not throw, unlike a touch index
    // out of range.
    EXPECT_FALSE(Input::GetMouseButtonDown(7));
}

// The phone stand-in: the scripted mouse and keys pass through the emulation as they would from SDL.
class MobileEmulationTest : public ::testing::Test {
protected:
    void SetUp() override { harness_.runtime().AddModule(&module_); }
    void TearDown() override { harness_.runtime().RemoveModule(&module_); }
    void Frame() { harness_.Step(1, 0.1); }

    Testing::SceneHarness harness_;
    ScriptedInputSource script_;
    // The script feeds the emulation and the emulation feeds the module, so the three are declared
    // in that order and destroyed in reverse.
    MobileEmulation emulation_{script_};
    InputModule module_{emulation_};
};

struct TiltCase {
    std::vector<Key> held;
    float x;
};

class EmulatedTilt : public MobileEmulationTest, public ::testing::WithParamInterface<TiltCase> {};

// Keys turn the gravity vector rather than adding to it: x takes the tilt, the length stays 1 and
// z stays negative. Once they are released the reading is exactly the one at rest, with nothing
// left over.
TEST_P(EmulatedTilt, QAndETiltTheDevice) {
    for (Key key : GetParam().held) script_.KeyDown(key);
    Frame();
    const Vector3 g = Input::acceleration();
    EXPECT_NEAR(g.x, GetParam().x, 1e-5f);
    EXPECT_NEAR(glm::length(g), 1.0f, 1e-5f);
    EXPECT_LT(g.z, 0.0f);
    for (Key key : GetParam().held) script_.KeyUp(key);
    Frame();
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
}

INSTANTIATE_TEST_SUITE_P(Keys, EmulatedTilt,
                         ::testing::Values(TiltCase{{Key::Q}, -MobileEmulation::tiltG},
                                           TiltCase{{Key::E}, MobileEmulation::tiltG},
                                           TiltCase{{Key::Q, Key::E}, 0.0f}, TiltCase{{Key::A}, 0.0f}));

TEST_F(MobileEmulationTest, TheRealSourcesTiltComesThroughAndTheKeysAddToIt) {
    // This vector is about 0.996 long. Its x must come through as 0.3; scaling it to length 1
    // would give about 0.301 and fail the check.
    script_.SetTilt({0.3f, 0.0f, -0.95f});
    Frame();
    EXPECT_NEAR(Input::acceleration().x, 0.3f, 1e-5f);
    Frame();
    EXPECT_NEAR(Input::acceleration().x, 0.3f, 1e-5f) << "kept until the source reports again";
    script_.KeyDown(Key::E);
    // Two frames with the key held: a share added to the stored reading in each frame would count
    // twice by now.
    Frame();
    Frame();
    EXPECT_NEAR(Input::acceleration().x, 0.3f + MobileEmulation::tiltG, 1e-5f) << "the key's share, once";
    EXPECT_NEAR(glm::length(Input::acceleration()), 1.0f, 1e-5f);
    script_.KeyUp(Key::E);
    Frame();
    // The source's own reading is kept apart from the key's share, so it is back after the release
    // without a new report.
    EXPECT_NEAR(Input::acceleration().x, 0.3f, 1e-5f);
}

// Holding button 0 acts as a finger on the screen and goes through the phases of a real touch. The
// delta is the mouse's move since the last frame, 60 - 40 = 20.
TEST_F(MobileEmulationTest, TheMouseActsAsTheFirstTouch) {
    script_.MoveMouse({40, 30});
    script_.MouseDown(0);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, MobileEmulation::emulatedFingerId);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    script_.MoveMouse({60, 30});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 0));
    script_.MouseUp(0);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
