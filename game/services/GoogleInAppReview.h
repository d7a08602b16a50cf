#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeInfo.h"

// One review request: asks the platform's in-app review for its rating sheet, then removes itself.
// Each request lives on its own object, so overlapping requests run independently.
class GoogleInAppReview : public Engine::Component {
    ENGINE_COMPONENT(GoogleInAppReview)
public:
    static void Describe(Engine::TypeBuilder<GoogleInAppReview>& type);

    // Creates the request's object ("GoogleInAppReview"), kept across scene loads.
    static void Initialize();
    void ShowOldAndroidReview();

    void OnStart() override;

private:
    Engine::Routine ShowAndroidNativeRate();
};
