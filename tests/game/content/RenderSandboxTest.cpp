/*
 * Loads the showcase scene into a test runtime with a render module attached, steps it and
 * inspects the result. The headless run reads recorded draws, fog settings and particle counts;
 * the GLES run repeats the load on a real context and checks for logged errors and enough draw
 * calls.
 */
#include <gtest/gtest.h>

#include "engine/render/HeadlessDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "game/content/TubeBend.h"
#include "tests/engine/render/GlesTestContext.h"
#include "tests/engine/render/RenderTestScene.h"

namespace {

using namespace Engine;
using Halvex::Spiralrun::TubeBend;

// The renderer showcase scene loads strictly and draws a bent, scrolling, fogged tube.
TEST(RenderSandbox, LoadsAndDrawsEveryPassHeadless) {
    Testing::RenderTestScene scene;
    HeadlessDevice device;
    RenderModule module(device);
    scene.runtime().AddModule(&module);
    scene.runtime().Scenes().LoadSceneNow("RenderSandbox");
    scene.Step(30);
    // The module is declared after the scene and so destroyed before it; detaching it here keeps
    // the runtime from holding a dangling pointer.
    scene.runtime().RemoveModule(&module);

    EXPECT_EQ(scene.log().Count(LogLevel::Error), 0);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 500.0f);
    // An offset above zero shows that the tube scrolled during the 30 steps.
    EXPECT_GT(Shader::GetGlobalFloat(TubeBend::zOffsetName), 0.0f);
    // Indexed by the queue's enum value; index 1 is recorded but not required.
    bool queues[3] = {false, false, false};
    for (const auto& record : device.Draws()) queues[static_cast<int>(record.command.queue)] = true;
    EXPECT_TRUE(queues[0]) << "no opaque draws";
    EXPECT_TRUE(queues[2]) << "no additive draws";
    EXPECT_GE(device.LastFrame().drawCalls, 10);
    EXPECT_GT(scene.scene().Find("Dust")->GetComponent<ParticleSystem>()->particleCount(), 100);
}

TEST(RenderSandbox, DrawsWithoutErrorsOnGles) {
    GlesDevice* device = Testing::GlesTestContext::Device();
    // Stops here without a GL context, before the pointer is dereferenced.
    ASSERT_TRUE(device);
    Testing::RenderTestScene scene;
    Screen::SetSize(Testing::GlesTestContext::width, Testing::GlesTestContext::height);
    RenderModule module(*device);
    scene.runtime().AddModule(&module);
    scene.runtime().Scenes().LoadSceneNow("RenderSandbox");
    scene.Step(5);
    scene.runtime().RemoveModule(&module);
    EXPECT_EQ(scene.log().Count(LogLevel::Error), 0);
    EXPECT_GE(device->LastFrame().drawCalls, 10);
}

}  // namespace
