#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/ui/UiTextInput.h"

namespace {

void TypeOnTheKeyboard(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// SDL's text events while a field edits, through one SDL session and the next in the same process.
void TypeThroughTwoSdlSessions() {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    Engine::UiTextInput::Start();
    Engine::UiTextInput::Start();  // a second field taking the focus
    TypeOnTheKeyboard("ab");
    EXPECT_EQ(Engine::UiTextInput::Drain(), "ab");
    EXPECT_EQ(Engine::UiTextInput::Drain(), "") << "drained";
    TypeOnTheKeyboard("c");
    Engine::UiTextInput::Stop();
    EXPECT_EQ(Engine::UiTextInput::Drain(), "") << "an ended edit keeps nothing";
    SDL_Quit();

    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    Engine::UiTextInput::Start();
    TypeOnTheKeyboard("d");
    EXPECT_EQ(Engine::UiTextInput::Drain(), "d");
    Engine::UiTextInput::Stop();
    SDL_Quit();
}

TEST(UiTextInputTest, TakesEachTypedTextOnceAndStillTypesAfterSdlStartsAgain) {
    // SDL shuts down and starts again here: in a fresh process of its own, so that it runs beside the
    // other tests of this program and never pulls a window from under them.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TypeThroughTwoSdlSessions();
            std::exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
