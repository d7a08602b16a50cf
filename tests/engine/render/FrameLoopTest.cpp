/*
 * Drives the frame loop over small scenes and checks its exit code, frame count, clock and final
 * screenshot. Components placed in the scene record what each update sees, and the tests read
 * those records once the run has returned. Render modules are added to the runtime before a run
 * and removed after it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ScreenCapture.h"
#include "tests/engine/render/GlesTestContext.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace Engine;

// Asks to quit in its frame tick once the runtime has run `quitAfter` frames.
class Quitter final : public Component {
    ENGINE_COMPONENT(Quitter)
public:
    static void Describe(TypeBuilder<Quitter>& type) { type.Name("Tests.Quitter"); }
    // Zero never matches, because frames is raised before the comparison, so the component merely
    // counts until a test sets a target.
    int quitAfter = 0;
    int frames = 0;
    void OnUpdate() override {
        if (++frames == quitAfter) Runtime::Current().RequestQuit();
    }
};
ENGINE_DEFINE_COMPONENT(Quitter)

TEST(FrameLoop, RunsTheAskedFramesAndStopsOnQuit) {
    Testing::RenderTestScene scene;
    auto* counter = scene.Create("Counter")->AddComponent<Quitter>();
    EXPECT_EQ(FrameLoop::Run(scene.runtime(), {4, 0, ""}), 0);
    EXPECT_EQ(counter->frames, 4);
    // The count carries over from the first run, so a target of 6 is met after two more frames. No
    // frame count is given, so the quit request is what ends this run.
    counter->quitAfter = 6;
    EXPECT_EQ(FrameLoop::Run(scene.runtime(), {}), 0);
    EXPECT_EQ(counter->frames, 6);
}

// Records each frame's real duration as the runtime saw it; a slow frame stands in for a loaded machine.
class FrameTimes final : public Component {
    ENGINE_COMPONENT(FrameTimes)
public:
    static void Describe(TypeBuilder<FrameTimes>& type) { type.Name("Tests.FrameTimes"); }
    std::vector<float> seen;
    void OnUpdate() override {
        seen.push_back(Time::unscaledDeltaTime());
        // The sleep falls inside the second frame, so the delta that contains it is the one the
        // third frame records, seen[2].
        if (seen.size() == 2) std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
};
ENGINE_DEFINE_COMPONENT(FrameTimes)

TEST(FrameLoop, AFixedClockGivesEveryFrameTheSameDurationHoweverLongItTakes) {
    Testing::RenderTestScene scene;
    auto* times = scene.Create("Times")->AddComponent<FrameTimes>();
    FrameLoopOptions options;
    options.frames = 4;
    options.fixedFrameSeconds = 1.0 / 60.0;
    const float before = Time::realtimeSinceStartup();
    EXPECT_EQ(FrameLoop::Run(scene.runtime(), options), 0);
    ASSERT_EQ(times->seen.size(), 4u);
    for (float seconds : times->seen) EXPECT_EQ(seconds, static_cast<float>(1.0 / 60.0));
    // Real time follows the fixed step too: four frames add 4/60 s, about 0.067 s, and the 40 ms
    // sleep adds nothing.
    EXPECT_NEAR(Time::realtimeSinceStartup() - before, 4.0 / 60.0, 1e-6);

    // Emptying the list also lets its size reach 2 again, which triggers the sleep in the second
    // run.
    times->seen.clear();
    options.fixedFrameSeconds = 0;
    EXPECT_EQ(FrameLoop::Run(scene.runtime(), options), 0);
    ASSERT_EQ(times->seen.size(), 4u);
    EXPECT_GT(times->seen[2], 0.035f) << "the real clock sees the slow frame";
}

TEST(FrameLoop, ScreenshotOfTheLastFrameOrFailureWhenNothingIsDrawn) {
    const Testing::TempFolder folder("loop-shot");
    const auto file = folder / "shot.png";
    {
        Testing::RenderTestScene scene;
        // This device yields no pixels, so the requested screenshot cannot be made and the run
        // must report 1 without leaving a file.
        HeadlessDevice headless;
        RenderModule module(headless);
        scene.runtime().AddModule(&module);
        EXPECT_EQ(FrameLoop::Run(scene.runtime(), {2, 0, file.string()}), 1);
        // The module is destroyed before the scene, so it is taken out of the runtime while both
        // still exist.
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
}

}  // namespace
