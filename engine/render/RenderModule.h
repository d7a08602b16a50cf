#pragma once

#include <functional>

#include "engine/core/RuntimeModule.h"
#include "engine/render/SceneRenderer.h"

namespace Engine {

class RenderDevice;

// The renderer's part of the frame: draws every camera into the device (3D, before the UI's
// module draws on top) and shows the frame at its end. Makes its device current.
class RenderModule final : public RuntimeModule {
public:
    explicit RenderModule(RenderDevice& device);
    ~RenderModule() override;
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    // Asked before the cameras draw: true when something drawn later (the interface's fader at
    // full strength) hides the whole scene, which is then not drawn at all.
    void CoverQuery(std::function<bool()> query) { coverQuery_ = std::move(query); }

    void OnRender() override;
    void OnFrameEnd() override;

    [[nodiscard]] RenderDevice& Device() { return device_; }

private:
    RenderDevice& device_;
    SceneRenderer renderer_;
    std::function<bool()> coverQuery_;
    bool frameOpen_ = false;
};

}  // namespace Engine
