#pragma once

namespace Engine {

class InputState;

// A phone browser's back gesture or back button as the game's back key (Escape). The page keeps a
// history entry of its own for it, put back at once after each back, so the gesture never leaves the
// page in the middle of a run.
class WebBackGesture {
public:
    WebBackGesture();
    WebBackGesture(const WebBackGesture&) = delete;
    WebBackGesture& operator=(const WebBackGesture&) = delete;

    // Presses Escape for one frame for each back the page took since the last call.
    void Sample(InputState& state);

private:
    bool pressed_ = false;
};

}  // namespace Engine
