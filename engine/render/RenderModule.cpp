/*
 * Splits a frame in two: OnRender opens and fills it, OnFrameEnd captures and presents it, and
 * frameOpen_ keeps the two paired.
 */
#include "engine/render/RenderModule.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"

namespace Engine {

RenderModule::RenderModule(RenderDevice& device) : device_(device) {
    RenderDevice::SetCurrent(&device_);
}

RenderModule::~RenderModule() {
    // Leaves a device that something else has since made current.
    if (RenderDevice::Current() == &device_) RenderDevice::SetCurrent(nullptr);
}

void RenderModule::OnRender() {
    if (coverQuery_ && coverQuery_()) {
        // The frame still opens, without cameras, for the later drawing.
        device_.BeginFrame(Screen::width(), Screen::height());
    } else {
        renderer_.RenderAll(device_, Screen::width(), Screen::height());
    }
    device_.EndScene();
    frameOpen_ = true;
}

void RenderModule::OnFrameEnd() {
    if (!frameOpen_) return;
    ScreenCapture::WritePending();
    device_.EndFrame();
    frameOpen_ = false;
}

}  // namespace Engine
