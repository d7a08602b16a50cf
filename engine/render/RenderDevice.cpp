/*
 * Holds the one current-device pointer in a function-local static; it does not own the device, and
 * a dying device clears only its own registration.
 */
#include "engine/render/RenderDevice.h"

namespace Engine {
namespace {
RenderDevice*& CurrentDevice() {
    static RenderDevice* device = nullptr;
    return device;
}
}  // namespace

RenderDevice::~RenderDevice() {
    if (CurrentDevice() == this) CurrentDevice() = nullptr;
}

RenderDevice* RenderDevice::Current() {
    return CurrentDevice();
}

void RenderDevice::SetCurrent(RenderDevice* device) {
    CurrentDevice() = device;
}

}  // namespace Engine
