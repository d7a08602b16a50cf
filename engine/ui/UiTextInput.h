#pragma once

#include <string>

namespace Engine {

// Text typed on the platform's keyboard (SDL text input events, with the on-screen keyboard on
// phones) while an input field edits. It watches the event queue without taking events from it,
// so the input source still sees every key.
class UiTextInput {
public:
    static void Start();
    static void Stop();
    // The text typed since the last call.
    [[nodiscard]] static std::string Drain();
};

}  // namespace Engine
