// A 64-pixel round line diagonally across a 1024 × 1024 frame: spans painted a word at a time
// against the same pixels set one by one through SetPixel. The pixel painter finds each row's
// pixels by a distance test walking out from the line's centre, so it tests its own pixels and
// one more at each end of a row (not the whole bounding box): the ratio is what painting a
// word at a time gains over a pixel at a time.

#include <algorithm>
#include <cmath>

#include "raster/CDC.h"
#include "raster_ratio.h"

namespace {

constexpr int kSize = 1024;
constexpr int kWidth = 64;

struct Frame {
    CBitmap bitmap;
    CDC dc;
    Frame() {
        bitmap.CreateBitmap(kSize, kSize, 1, 1, nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, kSize, kSize, RGB(255, 255, 255));
    }
};

void BM_WideRoundLine(benchmark::State& state) {
    Frame f;
    CPen pen(PS_SOLID, kWidth, RGB(0, 0, 0));
    f.dc.SelectObject(&pen);
    rasterbench::Measure(state, "LineTo width 64", [&] {
        f.dc.MoveTo(0, 0);
        f.dc.LineTo(kSize - 1, kSize - 1);
        benchmark::DoNotOptimize(f.bitmap.GetBits());
    });
}

void BM_PixelByPixelWideRoundLine(benchmark::State& state) {
    Frame f;
    // The same coverage rule: pixel centres within width / 2 of the segment between the pen
    // centres (pixel corners for an even width).
    const double ax = 0.0, ay = 0.0, bx = kSize - 1.0, by = kSize - 1.0;
    const double r = kWidth / 2.0;
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    auto inside = [&](int x, int y) {
        const double px = x + 0.5, py = y + 0.5;
        const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0);
        const double ex = px - (ax + t * dx), ey = py - (ay + t * dy);
        return ex * ex + ey * ey <= r * r;
    };
    rasterbench::Measure(state, "SetPixel width 64", [&] {
        const int y0 = std::max(0, static_cast<int>(std::min(ay, by) - r) - 1);
        const int y1 = std::min(kSize, static_cast<int>(std::max(ay, by) + r) + 2);
        for (int y = y0; y < y1; ++y) {
            // The point of the segment nearest this row's centre line starts the walk; the
            // covered pixels of a row are one run around it (the pen is convex).
            const double t = std::clamp((y + 0.5 - ay) / dy, 0.0, 1.0);
            const int xc = std::clamp(static_cast<int>(ax + t * dx), 0, kSize - 1);
            int xl = xc, xr = xc + 1;
            while (xl >= 0 && inside(xl, y))
                --xl;
            while (xr < kSize && inside(xr, y))
                ++xr;
            for (int x = xl + 1; x < xr; ++x)
                f.dc.SetPixel(x, y, RGB(0, 0, 0));
        }
        benchmark::DoNotOptimize(f.bitmap.GetBits());
    });
}

const bool kPaired = [] {
    rasterbench::Ratios::Get().Pair("LineTo width 64", "SetPixel width 64");
    return true;
}();

}  // namespace

BENCHMARK(BM_WideRoundLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixelByPixelWideRoundLine)->Unit(benchmark::kMillisecond);
