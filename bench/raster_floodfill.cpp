// FloodFill of an empty (white) 1024 × 1024 frame with black: the word-at-a-time scanline fill
// against a plain scanline fill on the frame's own row bytes, a pixel at a time (walk left and
// right from a seed while the pixel is white, then seed the rows above and below). Both clear
// the frame before each fill and run on one thread; "vs_scanline_loop" is the median of 9
// interleaved pairs' loop time over FloodFill's.

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "paired_timing.h"
#include "raster/CDC.h"

namespace {

constexpr int kSize = 1024;

struct Frame {
    CBitmap bitmap;
    CDC dc;
    std::vector<std::pair<int, int>> seeds;
    Frame() {
        bitmap.CreateBitmap(kSize, kSize, 1, 1, nullptr);
        dc.SelectObject(&bitmap);
        dc.SelectStockObject(BLACK_BRUSH);
    }
    void Clear() { dc.FillSolidRect(0, 0, kSize, kSize, RGB(255, 255, 255)); }
    void FloodFill() {
        Clear();
        dc.FloodFill(kSize / 2, kSize / 2, RGB(0, 0, 0));
        benchmark::DoNotOptimize(bitmap.GetBits());
    }
    // A set bit is white; the fill clears bits.
    void ScanlineLoop() {
        Clear();
        BitmapData& d = *bitmap.Data();
        auto white = [&](int x, int y) { return (d.MonoRow(y)[x >> 3] & (0x80u >> (x & 7))) != 0; };
        seeds.assign(1, {kSize / 2, kSize / 2});
        while (!seeds.empty()) {
            const auto [x0, y] = seeds.back();
            seeds.pop_back();
            if (!white(x0, y))
                continue;
            int xl = x0, xr = x0;
            while (xl > 0 && white(xl - 1, y))
                --xl;
            while (xr < kSize - 1 && white(xr + 1, y))
                ++xr;
            BYTE* row = d.MonoRow(y);
            for (int x = xl; x <= xr; ++x)
                row[x >> 3] &= static_cast<BYTE>(~(0x80u >> (x & 7)));
            // One seed for each run of white pixels next to the span, above and below.
            for (int yn : {y - 1, y + 1}) {
                if (yn < 0 || yn >= kSize)
                    continue;
                for (int x = xl; x <= xr; ++x) {
                    if (white(x, yn) && (x == xl || !white(x - 1, yn)))
                        seeds.emplace_back(x, yn);
                }
            }
        }
        benchmark::DoNotOptimize(bitmap.GetBits());
    }
};

void BM_FloodFillEmptyFrame(benchmark::State& state) {
    Frame f, check;
    f.FloodFill();
    check.ScanlineLoop();
    if (f.bitmap.Data()->mono != check.bitmap.Data()->mono)
        state.SkipWithError("the scanline loop fills other pixels");
    for (auto _ : state)
        f.FloodFill();
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
    const benchpair::Figures fig =
        benchpair::Compare(benchpair::Timed([&] { f.FloodFill(); }, 10),
                           benchpair::Timed([&] { f.ScanlineLoop(); }, 10));
    state.counters["vs_scanline_loop"] = fig.dRatio;
    state.SetLabel("FloodFill; vs a scanline fill on the row bytes, a pixel at a time");
}

void BM_ScanlineLoopFillEmptyFrame(benchmark::State& state) {
    Frame f;
    for (auto _ : state)
        f.ScanlineLoop();
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
    state.SetLabel("a scanline fill on the row bytes, a pixel at a time");
}

}  // namespace

BENCHMARK(BM_FloodFillEmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanlineLoopFillEmptyFrame)->Unit(benchmark::kMicrosecond);
