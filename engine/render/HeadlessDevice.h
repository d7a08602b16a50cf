#pragma once

#include <vector>

#include "engine/render/RenderDevice.h"

namespace Engine {

// Renders nothing: keeps the draws of the frame so tests and the headless runner can see them.
class HeadlessDevice final : public RenderDevice {
public:
    struct Record {
        DrawCommand command;
        int camera = 0;  // index of the camera within the frame
    };

    [[nodiscard]] std::string_view Name() const override { return "headless"; }
    void BeginFrame(int width, int height) override;
    void BeginCamera(const CameraView& camera) override;
    void Draw(const DrawCommand& command) override;
    void EndFrame() override;
    [[nodiscard]] std::shared_ptr<Texture2D> ReadPixels() override { return nullptr; }
    void PrepareShader(Shader&) override {}

    // Draws of the frame being recorded, or of the last one once it has ended.
    [[nodiscard]] const std::vector<Record>& Draws() const { return draws_; }
    [[nodiscard]] const std::vector<CameraView>& Cameras() const { return cameras_; }
    [[nodiscard]] int FramesEnded() const { return framesEnded_; }

private:
    std::vector<Record> draws_;
    std::vector<CameraView> cameras_;
    int framesEnded_ = 0;
};

}  // namespace Engine
