/*
 * Passes text to and from SDL's clipboard, checking first that video is running.
 */
#include "engine/system/Clipboard.h"

#include <SDL.h>

namespace Engine {

std::optional<std::string> Clipboard::SetText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return "no display to hold a clipboard";
    if (SDL_SetClipboardText(text.c_str()) != 0) return SDL_GetError();
    return std::nullopt;
}

std::string Clipboard::Text() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return {};
    char* text = SDL_GetClipboardText();
    std::string copy = text != nullptr ? text : "";
    // SDL allocated this buffer, so it is freed with SDL's own call after copying.
    SDL_free(text);
    return copy;
}

}  // namespace Engine
