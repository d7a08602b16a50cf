#include "engine/input/InputModule.h"

#include "engine/core/TimeState.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"

namespace Engine {

InputModule::InputModule(InputSource& source) : source_(source) {
    InputState::Current().Reset();
}

void InputModule::OnFrameBegin() {
    InputState& state = InputState::Current();
    state.BeginFrame();
    source_.Sample(state);
    // Time has not advanced yet: the new raw values count from the end of the last frame.
    state.EndSample(TimeState::Current().unscaledTime);
}

}  // namespace Engine
