/*
 * Runs one in-app review request as a coroutine on an object of its own. Initialize creates the
 * object, its start launches the routine, and the routine waits for the request and then for the
 * rating sheet.
 */
#include "game/services/GoogleInAppReview.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "sdk/PlatformServices.h"
#include "sdk/review/InAppReviewService.h"

ENGINE_DEFINE_COMPONENT(GoogleInAppReview)

void GoogleInAppReview::Describe(Engine::TypeBuilder<GoogleInAppReview>& type) {
    type.Name("GoogleInAppReview").Method("ShowOldAndroidReview", &GoogleInAppReview::ShowOldAndroidReview);
}

void GoogleInAppReview::Initialize() {
    Engine::GameObject* object = Engine::GameObject::Create("GoogleInAppReview");
    object->AddComponent<GoogleInAppReview>();
    Engine::SceneManager::DontDestroyOnLoad(*object);
}

void GoogleInAppReview::ShowOldAndroidReview() {
    Engine::Object::Destroy(gameObject());
}

void GoogleInAppReview::OnStart() {
    StartRoutine(ShowAndroidNativeRate());
}

Engine::Routine GoogleInAppReview::ShowAndroidNativeRate() {
    const auto request = Platform::PlatformServices::InAppReview().RequestReviewFlow();
    co_await Engine::Await(request->operation);
    // The sheet needs the review info from a successful request; any other error code skips it.
    if (request->errorCode == 0) {
        const Engine::AsyncOperation launch =
            Platform::PlatformServices::InAppReview().LaunchReviewFlow(request->reviewInfo);
        co_await Engine::Await(launch);
    }
    // Reached after success and failure alike, so that no finished request's object stays behind
    // across scene loads.
    Engine::Object::Destroy(gameObject());
}
