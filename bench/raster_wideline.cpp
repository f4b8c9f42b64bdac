// A 64-pixel round line diagonally across a 1024 × 1024 frame: LineTo's spans painted a word at
// a time against a plain row loop with the same coverage rule (pixel centres within width / 2
// of the segment between the pen centres): each row's run of covered pixels found by a binary
// search from the line's centre outwards, then its bits cleared on the row bytes, whole bytes
// at once and the two ends bit by bit. Both on one thread; "vs_row_loop" is the median of 9
// interleaved pairs' loop time over LineTo's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "paired_timing.h"
#include "raster/CDC.h"

namespace {

constexpr int kSize = 1024;
constexpr int kWidth = 64;

struct Frame {
    CBitmap bitmap;
    CDC dc;
    CPen pen{PS_SOLID, kWidth, RGB(0, 0, 0)};
    Frame() {
        bitmap.CreateBitmap(kSize, kSize, 1, 1, nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, kSize, kSize, RGB(255, 255, 255));
        dc.SelectObject(&pen);
    }
    void LineTo() {
        dc.MoveTo(0, 0);
        dc.LineTo(kSize - 1, kSize - 1);
        benchmark::DoNotOptimize(bitmap.GetBits());
    }
    void RowLoop() {
        const double ax = 0.0, ay = 0.0, bx = kSize - 1.0, by = kSize - 1.0;
        const double r = kWidth / 2.0;
        const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        auto inside = [&](int x, int y) {
            const double px = x + 0.5, py = y + 0.5;
            const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0);
            const double ex = px - (ax + t * dx), ey = py - (ay + t * dy);
            return ex * ex + ey * ey <= r * r;
        };
        BitmapData& d = *bitmap.Data();
        const int y0 = std::max(0, static_cast<int>(std::min(ay, by) - r) - 1);
        const int y1 = std::min(kSize, static_cast<int>(std::max(ay, by) + r) + 2);
        for (int y = y0; y < y1; ++y) {
            // The point of the segment nearest this row's centre line is covered; the covered
            // pixels of a row are one run around it (the pen is convex).
            const double t = std::clamp((y + 0.5 - ay) / dy, 0.0, 1.0);
            const int xc = std::clamp(static_cast<int>(ax + t * dx), 0, kSize - 1);
            if (!inside(xc, y))
                continue;
            int lo = 0, hi = xc;  // the first covered pixel lies in [lo, hi]
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                inside(mid, y) ? hi = mid : lo = mid + 1;
            }
            const int xl = lo;
            lo = xc, hi = kSize - 1;  // the last covered pixel lies in [lo, hi]
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                inside(mid, y) ? lo = mid : hi = mid - 1;
            }
            const int xr = lo + 1;
            BYTE* row = d.MonoRow(y);
            int x = xl;
            for (; x < xr && (x & 7) != 0; ++x)
                row[x >> 3] &= static_cast<BYTE>(~(0x80u >> (x & 7)));
            for (; x + 8 <= xr; x += 8)
                row[x >> 3] = 0;
            for (; x < xr; ++x)
                row[x >> 3] &= static_cast<BYTE>(~(0x80u >> (x & 7)));
        }
        benchmark::DoNotOptimize(bitmap.GetBits());
    }
};

void BM_WideRoundLine(benchmark::State& state) {
    Frame f, check;
    f.LineTo();
    check.RowLoop();
    const BitmapData &a = *f.bitmap.Data(), &b = *check.bitmap.Data();
    int nDiffering = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            nDiffering += ((a.MonoRow(y)[x >> 3] ^ b.MonoRow(y)[x >> 3]) >> (7 - (x & 7))) & 1;
    state.counters["pixels_differing"] = nDiffering;
    for (auto _ : state)
        f.LineTo();
    const benchpair::Figures fig = benchpair::Compare(benchpair::Timed([&] { f.LineTo(); }, 50),
                                                      benchpair::Timed([&] { f.RowLoop(); }, 50));
    state.counters["vs_row_loop"] = fig.dRatio;
    state.SetLabel("LineTo width 64; vs a row loop on the row bytes, same coverage");
}

void BM_RowLoopWideRoundLine(benchmark::State& state) {
    Frame f;
    for (auto _ : state)
        f.RowLoop();
    state.SetLabel("a row loop on the row bytes, same coverage");
}

}  // namespace

BENCHMARK(BM_WideRoundLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowLoopWideRoundLine)->Unit(benchmark::kMicrosecond);
