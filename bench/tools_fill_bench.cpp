// A flood fill of a large region with tone 8, and a filled ellipse of 1000 × 1000, on a
// 1024 × 1024 frame with both overlays.

#include <benchmark/benchmark.h>

#include "tools_fixture.h"

static void BM_FloodFillToneEight(benchmark::State& state) {
    LargeCanvas c;
    c.view.OnCommand(ID_TONE_FIRST + 8);
    c.view.OnCommand(ID_TOOL_FILL);
    CDC* pDC = c.doc.GetFrameDC(1);
    for (auto _ : state) {
        state.PauseTiming();
        // A white frame with a black border: the fill covers 1020 × 1020 pixels.
        pDC->FillSolidRect(0, 0, LargeCanvas::kSize, LargeCanvas::kSize, RGB(0, 0, 0));
        pDC->FillSolidRect(2, 2, LargeCanvas::kSize - 4, LargeCanvas::kSize - 4,
                           RGB(255, 255, 255));
        state.ResumeTiming();
        c.view.OnLButtonDown(MK_LBUTTON, c.Win(512, 512));
        c.view.OnLButtonUp(0, c.Win(512, 512));
    }
}
BENCHMARK(BM_FloodFillToneEight)->Unit(benchmark::kMillisecond);

// Press at the centre, one move to the corner, release: the preview composition and the drawing.
static void BM_FilledEllipse1000(benchmark::State& state) {
    LargeCanvas c;
    c.view.OnCommand(ID_TONE_FIRST + 8);
    c.view.OnCommand(ID_TOOL_FILLED_ELLIPSE);
    for (auto _ : state) {
        c.view.OnLButtonDown(MK_LBUTTON, c.Win(512, 512));
        c.view.OnMouseMove(MK_LBUTTON, c.Win(1012, 1012));
        c.view.OnLButtonUp(0, c.Win(1012, 1012));
    }
}
BENCHMARK(BM_FilledEllipse1000)->Unit(benchmark::kMillisecond);

// One move of the pending 1000 × 1000 filled ellipse: the preview redrawn over the whole box.
static void BM_FilledEllipse1000PreviewMove(benchmark::State& state) {
    LargeCanvas c;
    c.view.OnCommand(ID_TONE_FIRST + 8);
    c.view.OnCommand(ID_TOOL_FILLED_ELLIPSE);
    c.view.OnLButtonDown(MK_LBUTTON, c.Win(512, 512));
    bool bOut = false;
    for (auto _ : state) {
        c.view.OnMouseMove(MK_LBUTTON, bOut ? c.Win(1012, 1012) : c.Win(1010, 1011));
        bOut = !bOut;
    }
    c.view.OnLButtonUp(0, c.Win(1012, 1012));
}
BENCHMARK(BM_FilledEllipse1000PreviewMove)->Unit(benchmark::kMillisecond);
