/*
 * Checks which keys steer and pause, how they are rebound, and how they are stored. Scripted key
 * presses pass through the input module and a harness step, then the steering axis or PauseKeyDown
 * is read, so a binding is judged by its effect and not only by its list of keys. Relaunching the
 * store shows what was saved. The parameterized part plants unusable entries and expects the
 * defaults plus a single warning.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/system/Prefs.h"
#include "game/settings/KeyBindings.h"
#include "game/settings/StorageKeys.h"
#include "tests/game/ui/TempStore.h"
#include "tests/support/SceneHarness.h"

namespace {

using Engine::Key;
using Engine::LogLevel;
using Engine::Prefs;
using Halvex::Spiralrun::BindingAction;
using Halvex::Spiralrun::KeyBindings;
using Keys = std::vector<Key>;

class KeyBindingsTest : public ::testing::Test {
protected:
    // The runtime gets a pointer to the module, which is declared last and so destroyed before the
    // harness. Taking it out in the destructor body, while both still live, keeps the runtime from
    // holding a dead pointer.
    KeyBindingsTest() { harness.runtime().AddModule(&inputModule); }
    ~KeyBindingsTest() override { harness.runtime().RemoveModule(&inputModule); }

    // The steering axis' raw value while `key` is held.
    float SteeringWith(Key key) {
        // The press takes effect with the step. The release gets a step of its own, so that no key
        // is still held when the next call reads the axis.
        input.KeyDown(key);
        harness.Step();
        const float raw = Engine::Input::GetAxisRaw(KeyBindings::steeringAxis);
        input.KeyUp(key);
        harness.Step();
        return raw;
    }

    Testing::TempStore store;
    Engine::LogCapture log;
    Testing::SceneHarness harness;
    Engine::ScriptedInputSource input;
    Engine::InputModule inputModule{input};
};

TEST_F(KeyBindingsTest, AFreshStoreHasTodaysKeys) {
    EXPECT_EQ(KeyBindings::KeysOf(BindingAction::SteerLeft), (Keys{Key::LeftArrow, Key::A}));
    EXPECT_EQ(KeyBindings::KeysOf(BindingAction::SteerRight), (Keys{Key::RightArrow, Key::D}));
    EXPECT_EQ(KeyBindings::KeysOf(BindingAction::Pause), (Keys{Key::Escape}));
    // Taken before Apply, this shows that the axis starts out with the default keys, even if Apply
    // is never called.
    const Engine::AxisKeys before = Engine::Input::GetAxisKeys(KeyBindings::steeringAxis);
    KeyBindings::Apply();
    EXPECT_EQ(Engine::Input::GetAxisKeys(KeyBindings::steeringAxis), before)
        << "applying the defaults changes nothing";
    EXPECT_EQ(KeyBindings::ActionOf(Key::D), BindingAction::SteerRight);
    EXPECT_EQ(KeyBindings::ActionOf(Key::Escape), BindingAction::Pause);
    EXPECT_FALSE(KeyBindings::ActionOf(Key::J).has_value());
}

TEST_F(KeyBindingsTest, AReboundKeySteersAtOnceTheOldOnesNoLongerAndItSurvivesARelaunch) {
    // An empty result means the key was accepted. Bind replaces the whole list, so LeftArrow and A
    // both go and J alone is left.
    EXPECT_FALSE(KeyBindings::Bind(BindingAction::SteerLeft, Key::J).has_value());
    EXPECT_EQ(SteeringWith(Key::J), -1.0f);
    EXPECT_EQ(SteeringWith(Key::LeftArrow), 0.0f);
    EXPECT_EQ(SteeringWith(Key::A), 0.0f);
    EXPECT_EQ(SteeringWith(Key::D), 1.0f) << "the other direction keeps its keys";

    // No Save is called here; Bind has to store the key itself.
    store.Relaunch();
    EXPECT_EQ(KeyBindings::KeysOf(BindingAction::SteerLeft), (Keys{Key::J}));
    KeyBindings::ResetToDefaults();
    // The reset reaches the live axis without a call to Apply, just as Bind does, and the second
    // relaunch shows that it was stored too.
    EXPECT_EQ(SteeringWith(Key::A), -1.0f);
    EXPECT_EQ(SteeringWith(Key::J), 0.0f);
    store.Relaunch();
    EXPECT_EQ(KeyBindings::KeysOf(BindingAction::SteerLeft), (Keys{Key::LeftArrow, Key::A}));
}

TEST_F(KeyBindingsTest, AKeyHeldByAnotherActionIsRefusedAndNothingChanges) {
    // A refusal returns the action that already holds the key, so the caller can tell which one is
    // in the way.
    EXPECT_EQ(KeyBindings::Bind(BindingAction::SteerLeft, Key::D), BindingAction::SteerRight);
    EXPECT_EQ(KeyBindings::Bind(BindingAction::SteerRight, Key::Escape), BindingAction::Pause);
    EXPECT_EQ(KeyBindings::Bind(BindingAction::Pause, Key::LeftArrow), BindingAction::SteerLeft);
    for (BindingAction action : KeyBindings::actions)
        EXPECT_EQ(KeyBindings::KeysOf(action), KeyBindings::DefaultKeys(action));
    // A refused Bind writes no entry, not even one holding the old keys.
    EXPECT_FALSE(Prefs::HasKey(StorageKeys::steerLeftKeysKey));

    // An action's own key is no conflict: it becomes the only one.
    EXPECT_FALSE(KeyBindings::Bind(BindingAction::SteerLeft, Key::A).has_value());
    EXPECT_EQ(KeyBindings::KeysOf(BindingAction::SteerLeft), (Keys{Key::A}));
    // A key given up is free for another action.
    EXPECT_FALSE(KeyBindings::Bind(BindingAction::SteerRight, Key::LeftArrow).has_value());
    // SteerLeft dropped LeftArrow when it was bound to A alone, so the same key that gave -1 by
    // default now gives 1.
    EXPECT_EQ(SteeringWith(Key::LeftArrow), 1.0f);
}

TEST_F(KeyBindingsTest, TheWindowsOwnKeysAreNeverBound) {
    for (Key key : {Key::F11, Key::F12}) {
        EXPECT_TRUE(KeyBindings::IsWindowKey(key));
        EXPECT_FALSE(KeyBindings::ActionOf(key).has_value());
        // No action holds a window key, so there is none to return as the conflict; Bind throws
        // instead, before it stores anything. The cast to void marks the result as ignored on
        // purpose.
        EXPECT_THROW((void)KeyBindings::Bind(BindingAction::SteerLeft, key), std::invalid_argument);
    }
    EXPECT_FALSE(KeyBindings::IsWindowKey(Key::F10));
    EXPECT_FALSE(Prefs::HasKey(StorageKeys::steerLeftKeysKey));
    EXPECT_EQ(SteeringWith(Key::LeftArrow), -1.0f) << "the old keys still steer";
}

TEST_F(KeyBindingsTest, ThePauseKeyFollowsItsBinding) {
    // Taps the key, runs the frame that sees the tap, and asks within that same frame.
    const auto downWith = [this](Key key) {
        input.Tap(key);
        harness.Step();
        return KeyBindings::PauseKeyDown();
    };
    EXPECT_TRUE(downWith(Key::Escape));
    EXPECT_FALSE(downWith(Key::P));
    ASSERT_FALSE(KeyBindings::Bind(BindingAction::Pause, Key::P).has_value());
    EXPECT_TRUE(downWith(Key::P));
    EXPECT_FALSE(downWith(Key::Escape));
    harness.Step();
    EXPECT_FALSE(KeyBindings::PauseKeyDown()) << "only in the frame of the press";
}

// A storage key and a text under it that cannot be used as a list of keys.
struct DamagedKeys {
    const char* key;
    const char* stored;
};

class KeyBindingsDamaged : public KeyBindingsTest, public ::testing::WithParamInterface<DamagedKeys> {};

TEST_P(KeyBindingsDamaged, AreReportedOnceWithTheirKeyAndTextAndFallBackToTheDefaults) {
    Prefs::SetString(GetParam().key, GetParam().stored);
    // Repeated reads are the point: three passes over the actions must still leave one warning.
    // The comparison covers the undamaged actions too, so one bad entry may not disturb the
    // others.
    for (int read = 0; read < 3; ++read) {
        for (BindingAction action : KeyBindings::actions)
            EXPECT_EQ(KeyBindings::KeysOf(action), KeyBindings::DefaultKeys(action));
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, GetParam().key), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, std::string("\"") + GetParam().stored + "\""), 1);
    // With one line in total, the key and the quoted text counted above must stand in the same
    // warning.
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A list is refused as a whole for an unknown name, an empty text, three keys, a repeated key,
// None, a key held by another action, or a window key. A is a default of SteerLeft and D of
// SteerRight. In P F12 the first key would be fine, but it is not kept alone.
INSTANTIATE_TEST_SUITE_P(Entries, KeyBindingsDamaged,
                         ::testing::Values(DamagedKeys{StorageKeys::steerLeftKeysKey, "LeftArow"},
                                           DamagedKeys{StorageKeys::steerLeftKeysKey, ""},
                                           DamagedKeys{StorageKeys::steerRightKeysKey, "J K L"},
                                           DamagedKeys{StorageKeys::steerRightKeysKey, "J J"},
                                           DamagedKeys{StorageKeys::steerRightKeysKey, "A"},
                                           DamagedKeys{StorageKeys::pauseKeysKey, "None"},
                                           DamagedKeys{StorageKeys::pauseKeysKey, "D"},
                                           DamagedKeys{StorageKeys::pauseKeysKey, "P F12"}));

}  // namespace
