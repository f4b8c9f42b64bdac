#pragma once
// The animations the view benchmarks draw on: every frame of the fixture scattered with black
// dots, the same ones from run to run; and the pen's moves over them.

#include <benchmark/benchmark.h>

#include <random>

#include "../tests/view/ViewFakes.h"

inline void ScatterDots(ViewFixture& f, int nFrames, int nDotsPerFrame) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pos(0, 1023);
    for (int i = 0; i < nFrames; ++i) {
        for (int k = 0; k < nDotsPerFrame; ++k)
            f.Dot(i, pos(rng), pos(rng));
    }
}

// Each iteration composes and presents the 64 × 64 area a pen move changes, moving along.
inline void RunPenMoves(benchmark::State& state, ViewFixture& f) {
    int x = 0;
    for (auto _ : state) {
        const CRect rc(100 + x, 200, 164 + x, 264);
        f.view->ComposeImage(rc);
        f.view->PresentImage(nullptr, rc);
        x = (x + 7) & 511;
        f.wnd.presents.clear();
        benchmark::ClobberMemory();
    }
}
