// A GIF export of 100 drawing-like 1024 × 1024 frames, to memory: single-threaded and with the
// frames encoded in parallel; and the import of that file. No reference here: gifsicle is a
// process that reads, decodes and writes files, so it is compared with our own process doing the
// same in bench/gif_whole_process.sh.

#include <benchmark/benchmark.h>

#include <vector>

#include "document/io/Archive.h"
#include "document/gif/GifExportWriter.h"
#include "document/KalvettoDoc.h"
#include "document/OpenDocument.h"
#include "lzw_encode_frames.h"

namespace {

constexpr int kFrames = 100;

const std::vector<std::vector<BYTE>>& Frames() {
    static const std::vector<std::vector<BYTE>> frames = [] {
        std::vector<std::vector<BYTE>> v;
        for (int i = 0; i < kFrames; ++i) {
            v.push_back(bench_frames::Make(bench_frames::Kind::Drawing, 1 + i % 7));
        }
        return v;
    }();
    return frames;
}

std::vector<BYTE> Export(int nThreads) {
    std::vector<FrameBits> frames;
    for (const auto& f : Frames()) {
        frames.push_back({f.data(), 10});
    }
    std::vector<BYTE> out;
    CArchive ar(out);
    WriteGifAnimation(ar, CSize(bench_frames::kSize, bench_frames::kSize), frames, nThreads);
    return out;
}

void BM_GifExport100Frames(benchmark::State& state) {
    const int nThreads = static_cast<int>(state.range(0));
    Frames();
    std::size_t n = 0;
    for (auto _ : state) {
        n = Export(nThreads).size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["bytes"] = static_cast<double>(n);
    state.counters["threads"] = nThreads;
}
BENCHMARK(BM_GifExport100Frames)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The same file read back: frames composed at the screen's size, ready for editing.
void BM_GifImport100Frames(benchmark::State& state) {
    const std::vector<BYTE> bytes = Export(1);
    for (auto _ : state) {
        CKalvettoDoc doc;
        CArchive ar{std::span<const BYTE>(bytes)};
        LoadDocument(doc, ar);
        benchmark::DoNotOptimize(doc.GetFrameCount());
    }
}
BENCHMARK(BM_GifImport100Frames)->Unit(benchmark::kMillisecond);

}  // namespace
