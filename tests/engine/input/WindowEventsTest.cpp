/*
 * Sends SDL window events through the input source and watches three outcomes: the pause and focus
 * hooks of a component in the scene, the screen size, and the runtime's quit request. The probe
 * component records its hook calls in order, so one comparison covers both which hooks ran and in
 * what sequence.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/input/InputState.h"
#include "engine/input/SdlInputSource.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "tests/engine/render/GlesTestContext.h"
#include "tests/support/SceneHarness.h"

namespace {

using namespace Engine;

class PlatformProbe final : public Component {
    ENGINE_COMPONENT(PlatformProbe)
public:
    static void Describe(TypeBuilder<PlatformProbe>& type) { type.Name("Tests.PlatformProbe"); }
    std::vector<std::string> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
};
ENGINE_DEFINE_COMPONENT(PlatformProbe)

SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

// Window events from SDL reach the game's pause and focus hooks and the screen size.
TEST(WindowEvents, ReachPauseAndFocusHooksAndTheScreenSize) {
    // The size checks read the drawable size of a real window, so the test stops here when there
    // is none.
    ASSERT_TRUE(Testing::GlesTestContext::Device());
    ASSERT_TRUE(Window::Current());
    Testing::SceneHarness harness;
    auto* probe = harness.Create("Probe")->AddComponent<PlatformProbe>();
    SdlInputSource source;
    InputState state;
    // Starts from a size unlike the window's, so the size checks pass only if the size event
    // updates the screen.
    Screen::SetSize(1, 1);
    // Losing and gaining focus give blur and focus, minimising and restoring give pause and
    // resume, and the second restore adds nothing: six events, four calls.
    for (SDL_WindowEventID id :
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED,
          SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
        source.Handle(WindowEvent(id), state);
    }
    // A restore without a minimise before it is no resume.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"blur", "focus", "pause", "resume"}));
    EXPECT_EQ(Screen::width(), Window::Current()->drawableWidth());
    EXPECT_EQ(Screen::height(), Window::Current()->drawableHeight());
    source.Handle(WindowEvent(SDL_WINDOWEVENT_CLOSE), state);
    EXPECT_TRUE(harness.runtime().QuitRequested());
}

}  // namespace
