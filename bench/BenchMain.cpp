// The main of every benchmark program: the libraries register their types first, as in the game's
// own main, then the benchmarks run.
#include <benchmark/benchmark.h>

#include "app/AllTypes.h"

int main(int argc, char** argv) {
    App::RegisterAllTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
