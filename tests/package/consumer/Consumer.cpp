// A program outside the source tree, built against the installed package: the headers compile, the
// libraries link and register every library's component types, a scene loads and runs a frame, and
// the installed scene files parse.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTypes.h"
#include "engine/system/SystemTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "sdk/SdkTypes.h"

namespace {

// Failed checks so far; main turns it into the exit status.
int failures = 0;

// Prints a failed check and carries on, so one run reports several problems instead of stopping at
// the first.
void Expect(bool condition, const std::string& what) {
    if (condition) return;
    std::fprintf(stderr, "consumer: %s\n", what.c_str());
    ++failures;
}

// Looks for one registered type whose name has the game's prefix, which is enough to show that the
// game library's registration took effect without tying this program to a particular component.
bool HasGameType() {
    for (const Engine::TypeInfo* type : Engine::TypeRegistry::All()) {
        if (type->name.starts_with("Halvex.")) return true;
    }
    return false;
}

}  // namespace

int main() {
    // Registration comes first because the lookups below read the registry that these calls fill.
    Engine::RegisterCoreTypes();
    Engine::RegisterSystemTypes();
    Engine::RegisterSceneTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterAudioTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterUiTypes();
    Platform::RegisterTypes();
    Halvex::Spiralrun::RegisterTypes();
    Engine::Log::SetConsoleEnabled(false);
    // A few named engine types are looked up one by one, so a failure tells which one is absent.
    for (const char* type : {"Transform", "MeshRenderer", "RectTransform", "AudioSource", "BoxCollider"}) {
        Expect(Engine::TypeRegistry::Find(type) != nullptr,
               std::string("engine type not registered: ") + type);
    }
    Expect(HasGameType(), "no game component type is registered");

    Engine::Runtime runtime;
    runtime.Scenes().LoadSceneFromText(
        R"({"objects": [{"name": "Root", "transform": {"localPosition": [1, 2, 3]}, "children": [{"name": "Child"}]}]})",
        "consumer.json");
    runtime.StepFrame(1.0 / 60.0);
    // The root may be null if loading failed, so both checks below test it before following it and
    // then report a failure instead of crashing.
    Engine::GameObject* root = runtime.Scenes().ActiveScene().Find("Root");
    Expect(root != nullptr && root->transform()->Find("Child") != nullptr,
           "the loaded scene lacks its objects");
    // The third number of localPosition in the text above is 3, which a float holds exactly, so
    // plain equality is enough.
    Expect(root != nullptr && root->transform()->localPosition().z == 3.0f,
           "the loaded transform lost its position");

    // ParseFile is given paths such as "scenes/" plus a file name, so the root has to point at the
    // installed assets before the loop starts.
    Engine::AssetDatabase::SetRoot(SPIRALRUN_INSTALLED_ASSETS);
    int scenes = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(SPIRALRUN_INSTALLED_ASSETS) / "scenes")) {
        const Engine::SceneLoader::Json scene =
            Engine::SceneLoader::ParseFile("scenes/" + entry.path().filename().string());
        Expect(scene.contains("objects"), entry.path().string() + " is not a scene file");
        ++scenes;
    }
    // An empty folder would pass the loop without a single check, so the count is checked as well.
    Expect(scenes > 0, "no installed scenes");
    std::printf("consumer: %d installed scenes parse, %zu component types registered\n", scenes,
                Engine::TypeRegistry::All().size());
    // A nonzero status tells the calling build or script that at least one check failed.
    return failures == 0 ? 0 : 1;
}
