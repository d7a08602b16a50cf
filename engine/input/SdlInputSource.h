#pragma once

#include <memory>

#include "engine/input/InputSource.h"

union SDL_Event;

namespace Engine {

// Input from SDL's event queue: keyboard (the phone's back key as Escape), mouse, finger touches,
// the accelerometer (in a browser, the page's device motion) and game controllers. Window and quit
// events go to the current Window.
class SdlInputSource final : public InputSource {
public:
    SdlInputSource();
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    void Sample(InputState& state) override;
    // One event into `state` (Sample calls this for each queued event).
    void Handle(const SDL_Event& event, InputState& state);

private:
    struct Devices;
    std::unique_ptr<Devices> devices_;
};

}  // namespace Engine
