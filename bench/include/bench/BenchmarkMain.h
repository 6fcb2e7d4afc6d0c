// The benchmark run that BENCHMARK_MAIN makes, for programs whose main first does something of its own.
#pragma once

#include <benchmark/benchmark.h>

namespace kiln::bench {

inline int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace kiln::bench
