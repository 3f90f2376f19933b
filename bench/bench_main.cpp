// The benchmarks' main: the game's log goes to the standard error, so the standard output holds the
// report alone (and --benchmark_format=json stays readable).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/debug_log.h"

namespace {
void logToStandardError(const char* text) {
    std::fputs(text, stderr);
}
} // namespace

int main(int argc, char** argv) {
    xDebugSettings log = xGetDebugSettings();
    log.pfnPrint = logToStandardError;
    xSetDebugSettings(log);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
