// A full 1024 × 1024 monochrome frame ANDed into a colour image (the overlay step of every
// screen update): BitBlt SRCAND against a plain loop over the rows' bytes that ANDs each pixel
// with the text or background colour its bit selects, on the bitmaps' own memory. Both on one
// thread; "vs_row_loop" is the median of 9 interleaved pairs' loop time over BitBlt's.

#include <benchmark/benchmark.h>

#include "paired_timing.h"
#include "raster/CDC.h"

namespace {

constexpr int kSize = 1024;

struct Images {
    CBitmap frame, image;
    CDC frameDC, imageDC;
    Images() {
        frame.CreateBitmap(kSize, kSize, 1, 1, nullptr);
        image.CreateBitmap(kSize, kSize, 1, 32, nullptr);
        frameDC.SelectObject(&frame);
        imageDC.SelectObject(&image);
        imageDC.FillSolidRect(0, 0, kSize, kSize, RGB(255, 255, 255));
        // A frame with some drawing on it: a checker of 8-pixel squares.
        frameDC.FillSolidRect(0, 0, kSize, kSize, RGB(255, 255, 255));
        for (int y = 0; y < kSize; y += 8) {
            for (int x = (y / 8) % 2 * 8; x < kSize; x += 16) {
                frameDC.FillSolidRect(x, y, 8, 8, RGB(0, 0, 0));
            }
        }
        imageDC.SetTextColor(RGB(154, 154, 205));
        imageDC.SetBkColor(RGB(255, 255, 255));
    }
    void BitBlt() {
        imageDC.BitBlt(0, 0, kSize, kSize, &frameDC, 0, 0, SRCAND);
        benchmark::DoNotOptimize(image.GetBits());
    }
    // A black bit (0) takes the text colour, a white one the background colour.
    void RowLoop() {
        const std::uint32_t text = ColorRefToPixel(imageDC.GetTextColor());
        const std::uint32_t bk = ColorRefToPixel(imageDC.GetBkColor());
        const BitmapData& src = *frame.Data();
        BitmapData& dst = *image.Data();
        for (int y = 0; y < kSize; ++y) {
            const BYTE* s = src.MonoRow(y);
            std::uint32_t* d = dst.ColourRow(y);
            for (int x = 0; x < kSize; ++x)
                d[x] &= (s[x >> 3] & (0x80u >> (x & 7))) ? bk : text;
        }
        benchmark::DoNotOptimize(image.GetBits());
    }
};

void BM_BitBltSrcAndMonoToColour(benchmark::State& state) {
    Images im, check;
    im.BitBlt();
    check.RowLoop();
    if (im.image.Data()->colour != check.image.Data()->colour)
        state.SkipWithError("the row loop makes another picture");
    for (auto _ : state)
        im.BitBlt();
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
    const benchpair::Figures fig = benchpair::Compare(benchpair::Timed([&] { im.BitBlt(); }, 20),
                                                      benchpair::Timed([&] { im.RowLoop(); }, 20));
    state.counters["vs_row_loop"] = fig.dRatio;
    state.SetLabel("BitBlt SRCAND; vs a loop over the row bytes, a pixel at a time");
}

void BM_RowLoopSrcAndMonoToColour(benchmark::State& state) {
    Images im;
    for (auto _ : state)
        im.RowLoop();
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
    state.SetLabel("a loop over the row bytes, a pixel at a time");
}

}  // namespace

BENCHMARK(BM_BitBltSrcAndMonoToColour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowLoopSrcAndMonoToColour)->Unit(benchmark::kMicrosecond);
