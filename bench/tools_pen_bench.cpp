// One pen move on a 1024 × 1024 frame with both overlays: the segment, ComposeImage and
// PresentImage of the changed rectangle; and a whole tone stroke of 100 moves.

#include <benchmark/benchmark.h>

#include "tools_fixture.h"

static void BM_PenMoveUpdate(benchmark::State& state) {
    LargeCanvas c;
    c.view.m_nPenWidth = static_cast<int>(state.range(0));
    c.view.OnLButtonDown(MK_LBUTTON, c.Win(500, 500));
    bool bOut = false;
    for (auto _ : state) {
        // 20-pixel segments back and forth over the same ground.
        c.view.OnMouseMove(MK_LBUTTON, bOut ? c.Win(520, 510) : c.Win(500, 500));
        bOut = !bOut;
    }
    c.view.OnLButtonUp(0, c.Win(500, 500));
}
BENCHMARK(BM_PenMoveUpdate)->Arg(1)->Arg(64)->Unit(benchmark::kMicrosecond);

static void BM_ToneStroke100Moves(benchmark::State& state) {
    LargeCanvas c;
    c.view.OnCommand(ID_TONE_FIRST + 8);
    c.view.m_nPenWidth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        c.view.OnLButtonDown(MK_LBUTTON, c.Win(100, 100));
        for (int i = 1; i <= 100; ++i)
            c.view.OnMouseMove(MK_LBUTTON, c.Win(100 + 8 * i, 100 + (i % 2) * 30 + 5 * i));
        c.view.OnLButtonUp(0, c.Win(900, 630));
    }
}
BENCHMARK(BM_ToneStroke100Moves)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);
