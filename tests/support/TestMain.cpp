#include "app/AllTypes.h"
#include "tests/support/TestProgram.h"

// The programs that test the game, its services and its launch register every library's types,
// through the game's own main's call.
int main(int argc, char** argv) {
    return Testing::RunTestProgram(argc, argv, &App::RegisterAllTypes);
}
