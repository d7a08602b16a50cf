#include "engine/ui/UiTextInput.h"

#include <SDL.h>

#include <mutex>
#include <utility>

namespace Engine {

namespace {
struct Typed {
    std::mutex mutex;  // some platforms queue events from another thread
    std::string text;
};

Typed& State() {
    static Typed typed;
    return typed;
}

int Watch(void* /*userdata*/, SDL_Event* event) {
    if (event->type == SDL_TEXTINPUT) {
        Typed& typed = State();
        const std::lock_guard lock(typed.mutex);
        typed.text += event->text.text;
    }
    return 1;
}
}  // namespace

void UiTextInput::Start() {
    // Added afresh each time: SDL drops its watchers when it shuts down (a second launch in one
    // process would type nothing), and a watcher added twice would type every character twice.
    SDL_DelEventWatch(Watch, nullptr);
    SDL_AddEventWatch(Watch, nullptr);
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StartTextInput();
}

void UiTextInput::Stop() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
    Typed& typed = State();
    const std::lock_guard lock(typed.mutex);
    typed.text.clear();
}

std::string UiTextInput::Drain() {
    Typed& typed = State();
    const std::lock_guard lock(typed.mutex);
    return std::exchange(typed.text, {});
}

}  // namespace Engine
