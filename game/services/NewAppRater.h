#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

// The store-rating prompt of older builds; the in-app review (GoogleInAppReview) replaced it, so
// it shows nothing on this platform.
class NewAppRater : public Engine::Component {
    ENGINE_COMPONENT(NewAppRater)
public:
    static void Describe(Engine::TypeBuilder<NewAppRater>& type);

    void ShowAppRate() {}
    [[nodiscard]] static float GetiOSVersion() { return -1; }
};
