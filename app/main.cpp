/*
 * Registers the types, parses the command line, then returns the parser's exit code or the game's.
 */
#include "app/AllTypes.h"
#include "app/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv) {
    App::RegisterAllTypes();
    const App::ParseResult parsed = App::CommandLine::Parse(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    return App::Game(parsed.options).Run();
}
