/*
 * Records the cameras and draws of a frame instead of rendering them, and holds them until the
 * next BeginFrame.
 */
#include "engine/render/HeadlessDevice.h"

#include "engine/render/Mesh.h"

namespace Engine {

void HeadlessDevice::BeginFrame(int, int) {
    BeginStats();
    draws_.clear();
    cameras_.clear();
}

void HeadlessDevice::BeginCamera(const CameraView& camera) {
    cameras_.push_back(camera);
}

void HeadlessDevice::Draw(const DrawCommand& command) {
    // The latest camera's index, or -1 for a draw before any camera.
    draws_.push_back({command, static_cast<int>(cameras_.size()) - 1});
    CountDraw(command.mesh ? static_cast<int>(command.mesh->triangles.size() / 3) : 0);
}

void HeadlessDevice::EndFrame() {
    EndStats();
    ++framesEnded_;
}

}  // namespace Engine
