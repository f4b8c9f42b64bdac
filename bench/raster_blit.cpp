// A full 1024 × 1024 monochrome frame ANDed into a colour image (the overlay step of every
// screen update), word at a time against pixel by pixel through GetPixel/SetPixel.

#include "raster/CDC.h"
#include "raster_ratio.h"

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
};

void BM_BitBltSrcAndMonoToColour(benchmark::State& state) {
    Images im;
    rasterbench::Measure(state, "BitBlt SRCAND", [&] {
        im.imageDC.BitBlt(0, 0, kSize, kSize, &im.frameDC, 0, 0, SRCAND);
        benchmark::DoNotOptimize(im.image.GetBits());
    });
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}

void BM_PixelByPixelSrcAndMonoToColour(benchmark::State& state) {
    Images im;
    const COLORREF text = im.imageDC.GetTextColor(), bk = im.imageDC.GetBkColor();
    rasterbench::Measure(state, "GetPixel/SetPixel SRCAND", [&] {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const COLORREF s = im.frameDC.GetPixel(x, y) == 0 ? text : bk;
                im.imageDC.SetPixel(x, y, s & im.imageDC.GetPixel(x, y));
            }
        }
        benchmark::DoNotOptimize(im.image.GetBits());
    });
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}

const bool kPaired = [] {
    rasterbench::Ratios::Get().Pair("BitBlt SRCAND", "GetPixel/SetPixel SRCAND");
    return true;
}();

}  // namespace

BENCHMARK(BM_BitBltSrcAndMonoToColour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixelByPixelSrcAndMonoToColour)->Unit(benchmark::kMillisecond);
