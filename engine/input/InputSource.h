#pragma once

namespace Engine {

class InputState;

// Where input comes from: SDL events, a script, or a source wrapped by mobile emulation.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Writes what happened since the last sample into `state` (called once per frame).
    virtual void Sample(InputState& state) = 0;
};

}  // namespace Engine
