// Each way of turning a 1024 × 1024 grey picture into 1-bit frame bits, and the placement that
// scales a picture of another size into the frame.

#include <benchmark/benchmark.h>

#include "raster/MonoConversion.h"

namespace {

constexpr int kSize = 1024;

// A photograph-like picture: smooth gradients with some texture, every level present.
CGreyPicture Picture(int w, int h) {
    CGreyPicture p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p.Row(y)[x] =
                static_cast<BYTE>((x * 255 / w + y * 255 / h) / 2 + ((x * 7 + y * 13) % 17) - 8);
        }
    }
    return p;
}

void BM_GreyToMono(benchmark::State& state) {
    const CGreyPicture grey = Picture(kSize, kSize);
    const auto method = static_cast<DitherMethod>(state.range(0));
    for (auto _ : state) {
        std::vector<BYTE> bits = GreyToMono(grey, method);
        benchmark::DoNotOptimize(bits.data());
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
    static const char* const kNames[] = {"threshold", "ordered", "floyd-steinberg", "atkinson"};
    state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_GreyToMono)
    ->Arg(static_cast<int>(DitherMethod::Threshold))
    ->Arg(static_cast<int>(DitherMethod::Ordered))
    ->Arg(static_cast<int>(DitherMethod::FloydSteinberg))
    ->Arg(static_cast<int>(DitherMethod::Atkinson))
    ->Unit(benchmark::kMillisecond);

// A 1920 × 1080 video frame fitted into 1024 × 1024, and the same with gamma and contrast.
void BM_PlacePicture(benchmark::State& state) {
    const CGreyPicture video = Picture(1920, 1080);
    for (auto _ : state) {
        CGreyPicture placed = PlacePicture(video, CSize(kSize, kSize), Placement::Fit);
        benchmark::DoNotOptimize(placed.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_PlacePicture)->Unit(benchmark::kMillisecond);

void BM_ToneAdjust(benchmark::State& state) {
    const CGreyPicture grey = Picture(kSize, kSize);
    for (auto _ : state) {
        CGreyPicture p = grey;
        ApplyToneAdjust(p, CToneAdjust{1.8, 30});
        benchmark::DoNotOptimize(p.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_ToneAdjust)->Unit(benchmark::kMillisecond);

}  // namespace
