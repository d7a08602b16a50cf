// Cost of one frame of the tube: 40 pieces with 3 renderers each (shell and two obstacles),
// submitted through the headless device (CPU only) and drawn offscreen by GLES at 1280x720.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlesDevice.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/content/GameMeshes.h"
#include "game/content/TubeBend.h"

namespace {

using namespace Engine;
using Halvex::Spiralrun::GameMeshes;
using Halvex::Spiralrun::TubeBend;

// Both benchmarks build the same still tube before their timed loop and then draw it over and
// over, so an iteration holds submission and drawing but no scene setup. With three renderers a
// piece, 40 pieces make 120 renderers a frame.
constexpr int pieces = 40;
constexpr float pieceLength = 12.5f;  // 40 pieces fill the 500 units ahead, so every one is drawn

// The tube as the level lays it out: pieces along z, turned by multiples of 45°, each with two
// obstacles, all drawn with the bend shaders and fog.
class TubeFrame {
public:
    TubeFrame() {
        // The material paths loaded below are relative to this root, so it has to be set before
        // the first Load.
        AssetDatabase::SetRoot(std::string(SPIRALRUN_SOURCE_DIR) + "/assets");
        Screen::SetSize(1280, 720);
        RenderSettings::fog(true);
        RenderSettings::fogStartDistance(350);
        RenderSettings::fogEndDistance(500);
        // The Offset call below repeats 10 and 0.1 by hand; all three globals describe one curve,
        // so change the values together.
        Shader::SetGlobalFloat(TubeBend::bendName, 10);
        Shader::SetGlobalFloat(TubeBend::bendFreqName, 0.1f);
        Shader::SetGlobalVector(TubeBend::cameraOffsetName, Vector4(TubeBend::Offset(0, 0, 10, 0.1f), 0));
        auto shell = GameMeshes::TubeShell({9.0f, pieceLength, 48, 7, true, false, {8.0f, 1.0f}});
        Bounds widened = shell->bounds();
        // The bend is applied in the shaders, where culling on the straight mesh's bounds cannot
        // see it, so the shell gets 30 more units of extent in x and y.
        widened.extents += Vector3(30, 30, 0);
        shell->bounds(widened);
        auto ring = MeshGenerator::RingGap({});
        auto block = MeshGenerator::Box({{3, 1.8f, 3}, {0, -8, 0}});
        auto tube = AssetDatabase::Load<Material>("materials/TubeGrid.json");
        auto obstacle = AssetDatabase::Load<Material>("materials/ObstacleMagenta.json");
        Scene& scene = runtime_.Scenes().ActiveScene();
        GameObject* camera = scene.CreateObject("Camera");
        camera->transform()->position({0, -5.4f, -7.5f});
        camera->AddComponent<Camera>()->farClipPlane = 1000;
        for (int i = 0; i < pieces; ++i) {
            GameObject* piece = Add(scene, nullptr, shell, tube);
            // Starting one piece behind the origin puts the camera at z = -7.5 inside the tube: i
            // = 0 gives -12.5, i = 1 gives 0 and i = 39 gives 475.
            piece->transform()->localPosition({0, 0, (static_cast<float>(i) - 1.0f) * pieceLength});
            // Eight turns, 0° to 315°, repeat five times over the 40 pieces; the obstacles are
            // children and turn with their piece.
            piece->transform()->localEulerAngles({0, 0, 45.0f * static_cast<float>(i % 8)});
            Add(scene, piece->transform(), ring, obstacle)->transform()->localPosition({0, 0, 3});
            Add(scene, piece->transform(), block, obstacle)->transform()->localPosition({0, 0, 9});
        }
    }

    // Declared before runtime_, so it is destroyed after the runtime.
    SceneRenderer renderer;

private:
    static GameObject* Add(Scene& scene, Transform* parent, const std::shared_ptr<Mesh>& mesh,
                           const std::shared_ptr<Material>& material) {
        GameObject* go = scene.CreateObject("Part", parent);
        go->AddComponent<MeshFilter>()->sharedMesh = mesh;
        go->AddComponent<MeshRenderer>()->sharedMaterial = material;
        return go;
    }
    Runtime runtime_;
};

void BM_SubmitFrameHeadless(benchmark::State& state) {
    HeadlessDevice device;
    TubeFrame frame;
    for (auto _ : state) {
        frame.renderer.RenderAll(device, 1280, 720);
        device.EndFrame();
        benchmark::DoNotOptimize(device.Draws().data());
    }
    // The scene never changes between iterations, so the last ended frame's counts stand for the
    // timed ones.
    state.counters["drawCalls"] = device.LastFrame().drawCalls;
    state.counters["culled"] = device.LastFrame().culled;
}
BENCHMARK(BM_SubmitFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_RenderFrameGles720p(benchmark::State& state) {
    // No display in CI: draw offscreen; llvmpipe with the thread count the frame budget is set for.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The final 0 keeps a value already set in the environment. Both variables must be in place
    // before the window is created.
    setenv("LP_NUM_THREADS", "2", 0);
    std::string error;
    auto window = Window::Create({1280, 720, false, "bench"}, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    Screen::SetSize(1280, 720);
    GlesDevice device(*window);
    RenderDevice::SetCurrent(&device);
    {
        // The inner block makes the frame end while the device is still current; the device and
        // then the window go only after that.
        TubeFrame frame;
        for (auto _ : state) {
            frame.renderer.RenderAll(device, 1280, 720);
            // GL may queue work and return early, so the wait belongs inside the timed loop.
            device.Finish();
            device.EndFrame();
        }
        state.counters["drawCalls"] = device.LastFrame().drawCalls;
        state.counters["triangles"] = device.LastFrame().triangles;
        // Drops the cached assets before SetCurrent(nullptr) below takes the device away.
        AssetDatabase::Clear();
    }
    RenderDevice::SetCurrent(nullptr);
}
// Frames take milliseconds, so a longer minimum time gathers enough of them: at 10 ms each, two
// seconds hold about 200.
BENCHMARK(BM_RenderFrameGles720p)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
