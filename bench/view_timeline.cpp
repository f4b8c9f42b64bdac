// The timeline's core costs: a thumbnail of a large frame, the model's catch-up with a long
// animation when nothing or one frame changed, and the mark a canvas present leaves.
#include <benchmark/benchmark.h>

#include <random>

#include "document/KalvettoDoc.h"
#include "raster/CBitmap.h"
#include "view/KalvettoView.h"
#include "view/timeline/TimelineModel.h"
#include "view/ports/TimelinePort.h"
#include "view/timeline/TimelineThumbnail.h"
#include "../tests/view/ViewFakes.h"

namespace {

// A drawing-like frame: random strokes of black on white.
BitmapData Picture(int n) {
    BitmapData d;
    d.width = d.height = n;
    d.bitsPixel = 1;
    d.stride = static_cast<int>(MonoStride(n));
    d.mono.assign(static_cast<std::size_t>(d.stride) * n, 0xFF);
    std::mt19937 rng(7);
    for (int k = 0; k < 200; ++k) {
        int x = static_cast<int>(rng() % n);
        const int y = static_cast<int>(rng() % n);
        for (int j = 0; j < 200 && x < n; ++j, ++x)
            d.MonoRow(y)[x >> 3] &= static_cast<BYTE>(~(0x80u >> (x & 7)));
    }
    return d;
}

void BM_Thumbnail(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const BitmapData d = Picture(n);
    const CSize size = ThumbnailSize({n, n}, 48, 192);
    CThumbnail t;
    for (auto _ : state) {
        MakeThumbnail(d, size, t);
        benchmark::DoNotOptimize(t.grey.data());
    }
}
BENCHMARK(BM_Thumbnail)->Arg(160)->Arg(1024)->Unit(benchmark::kMicrosecond);

class NullPort : public ITimelinePort {
  public:
    void SetStripExtent(int, int) override {}
    void RepaintCells(int, int) override { ++nRepaints; }
    void ScrollCellIntoView(int) override {}
    void SetTotalsText(const std::string&) override {}
    int nRepaints = 0;
};

// Sync with a 5,000-frame animation (small frames: the pass does not touch pixels).
void BM_SyncUnchanged(benchmark::State& state) {
    ViewFixture f(static_cast<int>(state.range(0)), CSize(16, 16));
    NullPort port;
    CTimelineModel model(f.doc, *f.view, port);
    model.Sync();
    for (auto _ : state)
        model.Sync();
}
BENCHMARK(BM_SyncUnchanged)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_SyncAfterRetime(benchmark::State& state) {
    ViewFixture f(static_cast<int>(state.range(0)), CSize(16, 16));
    NullPort port;
    CTimelineModel model(f.doc, *f.view, port);
    model.Sync();
    int t = 0;
    for (auto _ : state) {
        f.doc.SetFrameTime(2500, ++t & 15);
        model.Sync();
    }
}
BENCHMARK(BM_SyncAfterRetime)->Arg(5000)->Unit(benchmark::kMicrosecond);

// What a canvas present costs the strip: the current thumbnail marked for a check.
void BM_PictureChangedMark(benchmark::State& state) {
    ViewFixture f(3, CSize(1024, 1024));
    NullPort port;
    CTimelineModel model(f.doc, *f.view, port);
    model.Sync();
    model.Thumbnail(0);
    for (auto _ : state) {
        model.OnCurrentPictureChanged();
        benchmark::DoNotOptimize(model.HasStaleThumbnails());
    }
}
BENCHMARK(BM_PictureChangedMark)->Unit(benchmark::kNanosecond);

// The 30-a-second refresh of the current cell during a stroke: the bits' check and a new
// thumbnail of a 1,024 x 1,024 frame.
void BM_CurrentThumbnailRefresh(benchmark::State& state) {
    ViewFixture f(3, CSize(1024, 1024));
    NullPort port;
    CTimelineModel model(f.doc, *f.view, port);
    model.Sync();
    model.Thumbnail(0);
    int i = 0;
    for (auto _ : state) {
        // A pixel turned over: the picture differs from the last thumbnail's every time.
        f.doc.GetFrameBitmap(0)->Data()->MonoRow(100)[i & 127] ^= 0x10;
        ++i;
        model.OnCurrentPictureChanged();
        benchmark::DoNotOptimize(model.Thumbnail(0).grey.data());
    }
    state.counters["made/iter"] =
        static_cast<double>(model.ThumbnailsMade()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CurrentThumbnailRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
