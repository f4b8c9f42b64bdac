// What every screen update of the canvas costs: the overlay rebuild when the current frame
// changes, the whole-frame compose, and the small compose + present of each pen move.

#include <benchmark/benchmark.h>

#include "view_animation.h"

namespace {

// A 1024 × 1024 animation of 11 frames with scattered strokes, current frame 5, five frames
// shown on each side.
struct Animation {
    explicit Animation(int nDotsPerFrame = 4000) : f(11, CSize(1024, 1024)) {
        ScatterDots(f, 11, nDotsPerFrame);
        f.doc.SetPrevOverlayCount(5);
        f.doc.SetNextOverlayCount(5);
        f.view->m_nCurFrame = 5;
        f.view->RenderOverlays();
    }
    ViewFixture f;
};

void BM_RenderOverlays_1024_5_5(benchmark::State& state) {
    Animation a;
    for (auto _ : state) {
        a.f.view->RenderOverlays();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10);  // frames overlaid
}
BENCHMARK(BM_RenderOverlays_1024_5_5)->Unit(benchmark::kMillisecond);

// The worst case for the word-at-a-time copies: about half of every frame black, in noise.
void BM_RenderOverlays_1024_5_5_Noise(benchmark::State& state) {
    Animation a(700000);
    for (auto _ : state) {
        a.f.view->RenderOverlays();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_RenderOverlays_1024_5_5_Noise)->Unit(benchmark::kMillisecond);

// The same ten copies through the general raster BitBlt, for comparison.
void BM_Overlays_Reference_RasterBitBlt(benchmark::State& state) {
    Animation a;
    CKalvettoView& v = *a.f.view;
    for (auto _ : state) {
        DWORD dwRop = SRCCOPY;
        for (int i = 0; i < 11; ++i) {
            if (i == 5)
                continue;
            v.m_dcOverlay.SetTextColor(i < 5 ? RGB(154, 154, 205) : RGB(205, 154, 154));
            v.m_dcOverlay.BitBlt(0, 0, 1024, 1024, a.f.doc.GetFrameDC(i), 0, 0, dwRop);
            dwRop = SRCAND;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_Overlays_Reference_RasterBitBlt)->Unit(benchmark::kMillisecond);

void BM_ComposeImage_Whole_1024(benchmark::State& state) {
    Animation a;
    for (auto _ : state) {
        a.f.view->ComposeImage();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeImage_Whole_1024)->Unit(benchmark::kMillisecond);

void BM_ComposePresent_Rect64(benchmark::State& state) {
    Animation a;
    RunPenMoves(state, a.f);
}
BENCHMARK(BM_ComposePresent_Rect64)->Unit(benchmark::kMicrosecond);

}  // namespace
