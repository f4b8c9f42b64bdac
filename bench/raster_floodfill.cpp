// FloodFill of an empty (white) 1024 × 1024 frame with black: the word-at-a-time scanline fill
// against a four-connected fill done pixel by pixel through GetPixel/SetPixel. Both clear the
// frame before each fill.

#include <utility>
#include <vector>

#include "raster/CDC.h"
#include "raster_ratio.h"

namespace {

constexpr int kSize = 1024;

struct Frame {
    CBitmap bitmap;
    CDC dc;
    Frame() {
        bitmap.CreateBitmap(kSize, kSize, 1, 1, nullptr);
        dc.SelectObject(&bitmap);
        dc.SelectStockObject(BLACK_BRUSH);
    }
    void Clear() { dc.FillSolidRect(0, 0, kSize, kSize, RGB(255, 255, 255)); }
};

void BM_FloodFillEmptyFrame(benchmark::State& state) {
    Frame f;
    rasterbench::Measure(state, "FloodFill", [&] {
        f.Clear();
        f.dc.FloodFill(kSize / 2, kSize / 2, RGB(0, 0, 0));
        benchmark::DoNotOptimize(f.bitmap.GetBits());
    });
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}

void BM_PixelByPixelFillEmptyFrame(benchmark::State& state) {
    Frame f;
    std::vector<std::pair<int, int>> stack;
    rasterbench::Measure(state, "GetPixel/SetPixel fill", [&] {
        f.Clear();
        stack.assign(1, {kSize / 2, kSize / 2});
        while (!stack.empty()) {
            auto [x, y] = stack.back();
            stack.pop_back();
            // Painted pixels take the boundary colour, which marks them as done.
            const COLORREF c = f.dc.GetPixel(x, y);
            if (c == CLR_INVALID || c == RGB(0, 0, 0))
                continue;
            f.dc.SetPixel(x, y, RGB(0, 0, 0));
            stack.emplace_back(x + 1, y);
            stack.emplace_back(x - 1, y);
            stack.emplace_back(x, y + 1);
            stack.emplace_back(x, y - 1);
        }
        benchmark::DoNotOptimize(f.bitmap.GetBits());
    });
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}

const bool kPaired = [] {
    rasterbench::Ratios::Get().Pair("FloodFill", "GetPixel/SetPixel fill");
    return true;
}();

}  // namespace

BENCHMARK(BM_FloodFillEmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixelByPixelFillEmptyFrame)->Unit(benchmark::kMillisecond);
