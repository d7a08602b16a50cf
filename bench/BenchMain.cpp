// The main of every benchmark program: the libraries register their types first, as in the game's
// own main, then the benchmarks run.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneTypes.h"
#include "engine/system/SystemTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "sdk/SdkTypes.h"


int main(int argc, char** argv) {
    Engine::RegisterCoreTypes();
    Engine::RegisterSystemTypes();
    Engine::RegisterSceneTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterAudioTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterUiTypes();
    Platform::RegisterTypes();
    Halvex::Spiralrun::RegisterTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
