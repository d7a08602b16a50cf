/*
 * Keeps the first created ShareController reachable through a static reference; the body of
 * ShareMessage is empty.
 */
#include "game/services/ShareController.h"

#include "engine/reflect/TypeBuilder.h"

Engine::Ref<ShareController> ShareController::sharedInstance;

ENGINE_DEFINE_COMPONENT(ShareController)

void ShareController::Describe(Engine::TypeBuilder<ShareController>& type) {
    type.Name("ShareController");
}

void ShareController::ShareMessage(const std::string& /*message*/,
                                   const std::shared_ptr<Engine::Texture2D>& /*texture*/) {}

void ShareController::OnCreate() {
    // A later instance leaves a living first one in place, so callers keep reaching the same
    // object.
    if (!sharedInstance) sharedInstance = this;
}
