#include <SDL.h>
#include <gtest/gtest.h>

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
TEST(UiTextInputTest, TakesEachTypedTextOnceAndStillTypesAfterSdlStartsAgain) {
    // SDL shuts down here, which would pull the window from under another test of this process.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) != 0)
        GTEST_SKIP() << "SDL is in use by an earlier test of this process";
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

}  // namespace
