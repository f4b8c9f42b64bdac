#pragma once
// The main() of the Qt benchmarks (bench/shell_*.cpp): the application object lives while
// Google Benchmark runs them.

#include <benchmark/benchmark.h>

#include <QApplication>

inline int RunShellBenchmarks(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
