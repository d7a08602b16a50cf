/*
 * Feeds hand-built SDL events to the input source's Handle and reads the outcome back from the
 * InputState passed with them. The fixture fixes the screen at 160 by 120, which the expected
 * pointer and touch positions depend on, and BeginFrame marks where one frame's presses end.
 * Quitting differs: it shows on the harness's runtime and not in the state.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/Screen.h"
#include "tests/support/SceneHarness.h"

namespace {

using namespace Engine;

// SDL events as the platform sends them, turned into engine input.
class SdlInputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(160, 120);
        state_.BeginFrame();
    }
    // Fields not set here are zero. A non-zero repeat marks the key-down that the system sends
    // again while a key is held.
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    }

    SdlInputSource source_;
    InputState state_;
};

struct KeyCase {
    SDL_Keycode sdl;
    Key key;
};

class SdlKeys : public SdlInputSourceTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SdlKeys, MapToEngineKeys) {
    source_.Handle(KeyEvent(SDL_KEYDOWN, GetParam().sdl), state_);
    EXPECT_TRUE(state_.GetKeyDown(GetParam().key));
    // No BeginFrame comes between, so a press and a release within one frame must both show.
    source_.Handle(KeyEvent(SDL_KEYUP, GetParam().sdl), state_);
    EXPECT_TRUE(state_.GetKeyUp(GetParam().key));
}

// SDLK_ESCAPE and SDLK_AC_BACK share Key::Escape, so game code handles both with one check.
INSTANTIATE_TEST_SUITE_P(Keys, SdlKeys,
                         ::testing::Values(KeyCase{SDLK_ESCAPE, Key::Escape},
                                           KeyCase{SDLK_AC_BACK, Key::Escape}, KeyCase{SDLK_a, Key::A},
                                           KeyCase{SDLK_z, Key::Z}, KeyCase{SDLK_7, Key::Alpha7},
                                           KeyCase{SDLK_LEFT, Key::LeftArrow}, KeyCase{SDLK_F12, Key::F12}));

TEST_F(SdlInputSourceTest, KeyRepeatsAreNotNewPresses) {
    source_.Handle(KeyEvent(SDL_KEYDOWN, SDLK_SPACE), state_);
    // Ends the frame of the first press; without it GetKeyDown would still be true from that
    // press.
    state_.BeginFrame();
    source_.Handle(KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1), state_);
    EXPECT_FALSE(state_.GetKeyDown(Key::Space));
    EXPECT_TRUE(state_.GetKey(Key::Space));
}

TEST_F(SdlInputSourceTest, PointerAndFingersCountFromTheBottomLeft) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 0;  // top row
    // SDL counts y down from the top, so row 0 becomes 120 - 0 = 120.
    source_.Handle(e, state_);
    EXPECT_TRUE(state_.GetMouseButtonDown(0));
    EXPECT_EQ(state_.mousePosition(), Vector2(10, 120));

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 4;
    // Finger positions are fractions of the window: x is 0.25 * 160 = 40 and y, flipped, is (1 -
    // 0.75) * 120 = 30.
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.75f;
    source_.Handle(f, state_);
    ASSERT_EQ(state_.touches().size(), 1u);
    EXPECT_EQ(state_.touches()[0].position, Vector2(40, 30));
}

TEST_F(SdlInputSourceTest, ControllerStickAndBackButton) {
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The lowest 16-bit value lies one further from zero than the highest, 32767; dividing by
    // 32767 alone would give about -1.00003 and fail.
    axis.caxis.value = -32768;
    source_.Handle(axis, state_);
    EXPECT_FLOAT_EQ(state_.AxisRaw("Horizontal"), -1.0f);
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_BACK;
    source_.Handle(button, state_);
    EXPECT_TRUE(state_.GetKeyDown(Key::Escape));
}

TEST_F(SdlInputSourceTest, QuitEventAsksTheRuntimeToQuit) {
    // Handle is given no runtime, so the harness has to exist before the event for the request to
    // reach it.
    Testing::SceneHarness harness;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    source_.Handle(quit, state_);
    EXPECT_TRUE(harness.runtime().QuitRequested());
}

}  // namespace
