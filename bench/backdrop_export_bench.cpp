// The GIF export of 100 drawing-like 1024 × 1024 frames, to memory, with a backdrop under them
// and without one, in one run: what compositing the backdrop into every frame adds (the same
// frames, the same encoder). Optimised, as the editor exports by default.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "document/Backdrop.h"
#include "document/KalvettoDoc.h"
#include "document/io/Archive.h"
#include "lzw_encode_frames.h"

namespace {

constexpr int kFrames = 100;

// The animation, and the same one over a ground line, a horizon and a few hills.
CKalvettoDoc& Animation(bool bBackdrop) {
    static const auto make = [](bool bWith) {
        auto pDoc = std::make_unique<CKalvettoDoc>();
        pDoc->SetFrameSize(CSize(bench_frames::kSize, bench_frames::kSize));
        for (int i = 0; i < kFrames; ++i) {
            const std::vector<BYTE> bits = bench_frames::Make(bench_frames::Kind::Drawing, 1 + i % 7);
            pDoc->AppendFrame(
                std::make_unique<CFrame>(bench_frames::kSize, bench_frames::kSize, bits.data()));
        }
        if (bWith) {
            const std::vector<BYTE> bits = bench_frames::Make(bench_frames::Kind::Drawing, 99);
            pDoc->SetBackdrop(
                std::make_unique<CFrame>(bench_frames::kSize, bench_frames::kSize, bits.data()));
        }
        return pDoc;
    };
    static const std::unique_ptr<CKalvettoDoc> plain = make(false);
    static const std::unique_ptr<CKalvettoDoc> with = make(true);
    return bBackdrop ? *with : *plain;
}

void BM_GifExport100x1024(benchmark::State& state) {
    const bool bBackdrop = state.range(0) != 0;
    const CKalvettoDoc& doc = Animation(bBackdrop);
    GifExportOptions options;
    options.optimize = GifOptimize::Yes;
    std::size_t n = 0;
    for (auto _ : state) {
        std::vector<BYTE> out;
        CArchive ar(out);
        doc.WriteGif(ar, options);
        ar.Flush();
        n = out.size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["bytes"] = static_cast<double>(n);
    state.SetLabel(bBackdrop ? "with backdrop" : "no backdrop");
}
BENCHMARK(BM_GifExport100x1024)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
