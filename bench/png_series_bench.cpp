// 100 drawing-like 1024 × 1024 frames as 1-bit PNGs: encoded to memory on one thread and on
// four and eight, and the whole series written to files (synced, renamed into place). Pillow
// saving the same frames to memory is the other side of the encode, timed inside its own
// process so that Python's start and the reading of the frames are not counted, with as many
// threads as ours (a pool for Pillow: how much it gains from it is Pillow's own), stated in the
// label. "vs_pillow" is the median of 9 interleaved pairs' Pillow time over ours (above 1:
// ours is faster); "ours_ms" and "pillow_ms" the medians of each side.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/io/Archive.h"
#include "document/export/ExportFrames.h"
#include "document/KalvettoDoc.h"
#include "document/export/PngSeries.h"
#include "document/export/PngWriter.h"
#include "lzw_encode_frames.h"
#include "paired_timing.h"
#include "../tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFrames = 100;
constexpr CSize kSize(bench_frames::kSize, bench_frames::kSize);

const std::vector<std::vector<BYTE>>& Frames() {
    static const std::vector<std::vector<BYTE>> frames = [] {
        std::vector<std::vector<BYTE>> v;
        for (int i = 0; i < kFrames; ++i)
            v.push_back(bench_frames::Make(bench_frames::Kind::Drawing, 1 + i % 7));
        return v;
    }();
    return frames;
}

constexpr std::size_t kStride = bench_frames::kStride;

// The frames and the script of Pillow's side, written once.
const testsupport::ScratchFolder& PillowFolder() {
    static const testsupport::ScratchFolder dir;
    static const bool bWritten = [] {
        std::ofstream raw(dir / "frames.raw", std::ios::binary);
        for (const auto& f : Frames())
            raw.write(reinterpret_cast<const char*>(f.data()), static_cast<long>(f.size()));
        std::ofstream(dir / "save.py")
            << "import io, sys, time\n"
               "from concurrent.futures import ThreadPoolExecutor\n"
               "from PIL import Image\n"
               "n, w, stride = " << kFrames << ", " << kSize.cx << ", " << kStride << "\n"
               "threads = int(sys.argv[2])\n"
               "raw = open(sys.argv[1], 'rb').read(); size = stride * w\n"
               "ims = [Image.frombytes('1', (w, w), raw[i*size:(i+1)*size], 'raw', '1', stride) "
               "for i in range(n)]\n"
               "def one(im):\n"
               "    b = io.BytesIO(); im.save(b, 'PNG'); return b.tell()\n"
               "t = time.perf_counter()\n"
               "if threads == 1:\n"
               "    total = sum(one(im) for im in ims)\n"
               "else:\n"
               "    with ThreadPoolExecutor(threads) as pool:\n"
               "        total = sum(pool.map(one, ims))\n"
               "print(time.perf_counter() - t, total)\n";
        return true;
    }();
    (void)bWritten;
    return dir;
}

// One run of Pillow's side on nThreads threads: its seconds and the bytes of its PNGs; zeros
// when it cannot be run.
std::pair<double, double> PillowOnce(int nThreads) {
    if (::access("/usr/bin/python3", X_OK) != 0)
        return {0, 0};
    const testsupport::ScratchFolder& dir = PillowFolder();
    const std::string cmd = "/usr/bin/python3 '" + (dir / "save.py").string() + "' '" +
                            (dir / "frames.raw").string() + "' " + std::to_string(nThreads) +
                            " 2>/dev/null";
    double dSeconds = 0, dBytes = 0;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        if (std::fscanf(p, "%lf %lf", &dSeconds, &dBytes) != 2)
            dSeconds = dBytes = 0;
        if (::pclose(p) != 0)
            dSeconds = dBytes = 0;
    }
    return {dSeconds, dBytes};
}

void BM_PngEncode100Frames(benchmark::State& state) {
    const int nThreads = static_cast<int>(state.range(0));
    Frames();
    std::vector<std::vector<BYTE>> out(kFrames);
    std::size_t nBytes = 0;
    auto encodeOnce = [&] {
        RunParallelTasks(
            kFrames, nThreads,
            [&](std::size_t i) {
                out[i].clear();
                CArchive ar(out[i]);
                WriteMonoPng(ar, Frames()[i].data(), kSize, kStride);
            },
            {});
        nBytes = 0;
        for (const auto& o : out)
            nBytes += o.size();
        benchmark::DoNotOptimize(nBytes);
    };
    for (auto _ : state)
        encodeOnce();
    const std::string strThreads =
        nThreads == 1 ? "1 thread" : std::to_string(nThreads) + " threads";
    state.SetLabel("to memory; ours " + strThreads + " vs Pillow " + strThreads);
    state.counters["threads"] = nThreads;
    state.counters["bytes"] = static_cast<double>(nBytes);
    double dPillowBytes = 0;
    const benchpair::Figures fig = benchpair::Compare(benchpair::Timed(encodeOnce), [&] {
        const auto [dSeconds, dBytes] = PillowOnce(nThreads);
        dPillowBytes = dBytes;
        return dSeconds;
    });
    if (fig.dRatio > 0) {
        state.counters["ours_ms"] = fig.dOurs * 1000;
        state.counters["pillow_ms"] = fig.dTheirs * 1000;
        state.counters["pillow_bytes"] = dPillowBytes;
        state.counters["vs_pillow"] = fig.dRatio;
    }
}
BENCHMARK(BM_PngEncode100Frames)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The export as the user runs it: temporary files, synced, then renamed into place.
void BM_PngSeriesToFiles(benchmark::State& state) {
    const int nThreads = static_cast<int>(state.range(0));
    CKalvettoDoc doc;
    doc.DeleteContents();
    doc.SetFrameSize(kSize);
    for (const auto& f : Frames())
        doc.GetFrameBitmap(doc.AddFrame())->SetBitmapBits(static_cast<DWORD>(f.size()), f.data());
    const testsupport::ScratchFolder dir;
    for (auto _ : state)
        ExportPngSeries(doc, (dir / "walk.png").string(), {}, nThreads);
    state.counters["threads"] = nThreads;
    state.SetLabel(nThreads == 1 ? "1 thread" : std::to_string(nThreads) + " threads");
}
BENCHMARK(BM_PngSeriesToFiles)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
