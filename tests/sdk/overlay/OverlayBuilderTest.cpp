#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/overlay/OverlayBuilder.h"
#include "tests/support/SceneHarness.h"

namespace Platform {
namespace {

// An overlay shown and closed once per continue: every part must go with it, and none may stay in
// the game's scene, which a scene load would empty under the still-open overlay.
TEST(OverlayBuilderTest, EveryPartLivesInTheCanvasSceneAndGoesWithIt) {
    Engine::Screen::SetSize(1280, 720);
    Testing::SceneHarness harness;
    harness.Step();
    const std::size_t before = Engine::Object::LiveCount();
    Engine::GameObject* canvas = OverlayBuilder::CreateCanvas("Overlay", {0, 0, 0, 1});
    OverlayBuilder::Panel(*canvas, "Panel", {0, 0}, {100, 100}, {1, 1, 1, 1});
    OverlayBuilder::Label(*canvas, "Label", "text", 20, {0, 0}, {100, 40});
    OverlayBuilder::Button(*canvas, "Close", "Close", {0, 0}, {100, 40});
    Engine::Scene& persistent = harness.runtime().Scenes().PersistentScene();
    EXPECT_EQ(canvas->scene(), &persistent);
    for (const char* part : {"Backdrop", "Panel", "Label", "Close", "Close/Label"}) {
        const Engine::Transform* found = canvas->transform()->Find(part);
        ASSERT_NE(found, nullptr) << part;
        EXPECT_EQ(found->gameObject()->scene(), &persistent) << part;
    }
    EXPECT_EQ(harness.scene().ObjectCount(), 0u);

    Engine::Object::Destroy(canvas);
    harness.Step();
    EXPECT_EQ(Engine::Object::LiveCount(), before);
}

}  // namespace
}  // namespace Platform
