#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Time.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/engine/render/GlesTestContext.h"
#include "tests/engine/render/RenderTestScene.h"

namespace {

using namespace Engine;

// Asks to quit in its frame tick once the runtime has run `quitAfter` frames.
class Quitter final : public Component {
    ENGINE_COMPONENT(Quitter)
  public:
    static void Describe(TypeBuilder<Quitter>& type) { type.Name("Tests.Quitter"); }
    int quitAfter = 0;
    int frames = 0;
    void OnUpdate() override {
        if (++frames == quitAfter) Runtime::Current().RequestQuit();
    }
};

TEST(FrameLoop, RunsTheAskedFramesAndStopsOnQuit) {
    Testing::RenderTestScene scene;
    auto* counter = scene.Create("Counter")->AddComponent<Quitter>();
    EXPECT_EQ(FrameLoop::Run(scene.runtime(), {4, 0, ""}), 0);
    EXPECT_EQ(counter->frames, 4);
    counter->quitAfter = 6;
    EXPECT_EQ(FrameLoop::Run(scene.runtime(), {}), 0);
    EXPECT_EQ(counter->frames, 6);
}

TEST(FrameLoop, ScreenshotOfTheLastFrameOrFailureWhenNothingIsDrawn) {
    const auto file =
        std::filesystem::temp_directory_path() / ("loop-shot-" + std::to_string(getpid()) + ".png");
    {
        Testing::RenderTestScene scene;
        HeadlessDevice headless;
        RenderModule module(headless);
        scene.runtime().AddModule(&module);
        EXPECT_EQ(FrameLoop::Run(scene.runtime(), {2, 0, file.string()}), 1);
        scene.runtime().RemoveModule(&module);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    GlesDevice* device = Testing::GlesTestContext::Device();
    ASSERT_TRUE(device);
    Testing::RenderTestScene scene;
    scene.AddCamera();
    RenderModule module(*device);
    scene.runtime().AddModule(&module);
    EXPECT_EQ(FrameLoop::Run(scene.runtime(), {2, 0, file.string()}), 0);
    scene.runtime().RemoveModule(&module);
    RenderDevice::SetCurrent(nullptr);
    EXPECT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
}

}  // namespace
