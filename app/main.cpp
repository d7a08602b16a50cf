#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/scene/SceneTypes.h"

int main(int argc, char** argv) {
    Engine::RegisterSceneTypes();
    const App::ParseResult parsed = App::CommandLine::Parse(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    return App::Game(parsed.options).Run();
}
