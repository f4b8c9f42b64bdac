// The floating picture drawn onto its quadrilateral (rotate and fit modes), as a commit draws it
// into the frame: a 1024 × 768 picture of noise turned by 10 degrees about its centre inside a
// 1024 × 1024 frame. No reference: the figure is our own time per render.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "tools_fixture.h"

static void BM_QuadRender1024x768(benchmark::State& state) {
    LargeCanvas c;
    constexpr int w = 1024, h = 768;
    auto pbm = std::make_unique<CBitmap>();
    pbm->CreateBitmap(w, h, 1, 1, nullptr);
    std::mt19937 rng(5);
    for (BYTE& b : pbm->Data()->mono)
        b = static_cast<BYTE>(rng());
    c.view.SetSelectionPicture(std::move(pbm));
    c.view.EstablishSelection(CRect(0, 0, w, h));
    c.view.m_nSelMode = SEL_MODE_ROTATE;
    const double a = 10.0 * 3.14159265358979 / 180.0;
    const CPoint centre(512, 512);
    const CPoint corners[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    for (int k = 0; k < 4; ++k) {
        c.view.m_ptCorner[k] = CPoint(
            centre.x + static_cast<int>(
                           std::lround(corners[k].x * std::cos(a) - corners[k].y * std::sin(a))),
            centre.y + static_cast<int>(
                           std::lround(corners[k].x * std::sin(a) + corners[k].y * std::cos(a))));
    }
    CDC* pTarget = c.doc.GetFrameDC(1);
    for (auto _ : state) {
        c.view.RenderFloatingSelection(*pTarget, true);
        benchmark::ClobberMemory();
    }
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(w) * h,
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_QuadRender1024x768)->Unit(benchmark::kMillisecond);
