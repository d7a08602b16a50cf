#pragma once

#include <memory>
#include <string_view>

#include "engine/render/DrawCommand.h"

namespace Engine {

class Shader;
class Texture2D;

// Counts of the last finished frame (and of the one being drawn until it ends).
struct RenderStats {
    int drawCalls = 0;
    int culled = 0;
    int triangles = 0;
};

// Where frames go: the GLES device draws them, the headless one records them. One is current.
class RenderDevice {
public:
    virtual ~RenderDevice();

    [[nodiscard]] virtual std::string_view Name() const = 0;
    virtual void BeginFrame(int width, int height) = 0;
    virtual void BeginCamera(const CameraView& camera) = 0;
    virtual void Draw(const DrawCommand& command) = 0;
    // The 3D view is drawn: what follows (the interface) draws at the screen's full size.
    virtual void EndScene() {}
    // Shows the frame (swap) and closes its counts.
    virtual void EndFrame() = 0;
    // The pixels of the frame drawn so far, bottom row first; null when the device draws none.
    [[nodiscard]] virtual std::shared_ptr<Texture2D> ReadPixels() = 0;
    // Builds the program now; throws SceneLoadError naming the asset and the compiler's message.
    virtual void PrepareShader(Shader& shader) = 0;
    // Waits until the GPU has finished everything submitted (benchmarks, captures).
    virtual void Finish() {}

    void CountCulled() { ++current_.culled; }
    [[nodiscard]] const RenderStats& LastFrame() const { return last_; }
    [[nodiscard]] const RenderStats& CurrentFrame() const { return current_; }

    [[nodiscard]] static RenderDevice* Current();
    static void SetCurrent(RenderDevice* device);

protected:
    void BeginStats() { current_ = {}; }
    void CountDraw(int triangles) {
        ++current_.drawCalls;
        current_.triangles += triangles;
    }
    void EndStats() { last_ = current_; }

private:
    RenderStats current_;
    RenderStats last_;
};

}  // namespace Engine
