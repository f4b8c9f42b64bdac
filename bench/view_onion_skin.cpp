// The onion image rebuilt for 6 neighbours at 1024 × 1024 (three each side of frame 0, so that
// the loop wraps), with fade and loop on, beside the defaults; and a pen move's compose with
// the onion skin shown over black.

#include <benchmark/benchmark.h>

#include "view_animation.h"

namespace {

struct Animation {
    Animation(int nDotsPerFrame, bool bOptions) : f(12, CSize(1024, 1024)) {
        ScatterDots(f, 12, nDotsPerFrame);
        f.doc.SetPrevOverlayCount(3);
        f.doc.SetNextOverlayCount(3);
        f.view->m_nCurFrame = 0;
        f.view->m_onion.bFade = bOptions;
        f.view->m_onion.bLoop = bOptions;
        f.view->RenderOverlays();
    }
    ViewFixture f;
};

void RunRender(benchmark::State& state, int nDots, bool bOptions) {
    Animation a(nDots, bOptions);
    for (auto _ : state) {
        a.f.view->RenderOverlays();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 6);  // frames overlaid
}

// Frame 0 without the loop has no previous side: three next frames only.
void BM_OnionRender_1024_6_Defaults(benchmark::State& state) {
    RunRender(state, 4000, false);
}
BENCHMARK(BM_OnionRender_1024_6_Defaults)->Unit(benchmark::kMillisecond);

void BM_OnionRender_1024_6_FadeLoop(benchmark::State& state) {
    RunRender(state, 4000, true);
}
BENCHMARK(BM_OnionRender_1024_6_FadeLoop)->Unit(benchmark::kMillisecond);

// The worst case: about half of every frame black, in noise.
void BM_OnionRender_1024_6_FadeLoop_Noise(benchmark::State& state) {
    RunRender(state, 700000, true);
}
BENCHMARK(BM_OnionRender_1024_6_FadeLoop_Noise)->Unit(benchmark::kMillisecond);

// With the neighbours' lines over black made too.
void BM_OnionRender_1024_6_FadeLoop_OnBlack(benchmark::State& state) {
    Animation a(4000, true);
    a.f.view->m_onion.bOnBlack = true;
    for (auto _ : state) {
        a.f.view->RenderOverlays();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_OnionRender_1024_6_FadeLoop_OnBlack)->Unit(benchmark::kMillisecond);

void RunComposePresent(benchmark::State& state, bool bOnBlack) {
    Animation a(4000, true);
    a.f.view->m_onion.bOnBlack = bOnBlack;
    a.f.view->RenderOverlays();
    RunPenMoves(state, a.f);
}

void BM_OnionComposePresent_Rect64(benchmark::State& state) {
    RunComposePresent(state, false);
}
BENCHMARK(BM_OnionComposePresent_Rect64)->Unit(benchmark::kMicrosecond);

void BM_OnionComposePresent_Rect64_OnBlack(benchmark::State& state) {
    RunComposePresent(state, true);
}
BENCHMARK(BM_OnionComposePresent_Rect64_OnBlack)->Unit(benchmark::kMicrosecond);

}  // namespace
