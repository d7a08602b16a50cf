#pragma once

namespace Engine {

// An engine library's part in the frame (input sampling, physics, rendering, audio). Modules run in
// the order they were added; the runtime calls them at fixed points of the frame.
class RuntimeModule {
public:
    virtual ~RuntimeModule() = default;
    // Platform events and input sampling, before time advances.
    virtual void OnFrameBegin() {}
    // After the frame ticks, routines and delayed calls: 3D, then UI.
    virtual void OnRender() {}
    // After end-of-frame destruction.
    virtual void OnFrameEnd() {}
};

}  // namespace Engine
