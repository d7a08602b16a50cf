#pragma once

#include "engine/core/RuntimeModule.h"

namespace Engine {

class InputSource;

// Samples the input source once per frame, in the frame-begin phase, so presses and releases
// are seen for exactly one frame.
class InputModule final : public RuntimeModule {
public:
    explicit InputModule(InputSource& source);
    void OnFrameBegin() override;

private:
    InputSource& source_;
};

}  // namespace Engine
