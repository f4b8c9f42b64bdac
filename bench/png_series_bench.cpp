// 100 drawing-like 1024 × 1024 frames as 1-bit PNGs: encoded to memory on one thread and on the
// export's workers, and the whole series written to files (synced, renamed into place). Pillow
// saving the same frames to memory is timed alongside (best of three, inside Python so that its
// start is not counted); "vs_pillow" is its time divided by ours.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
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

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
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

struct PillowFigures {
    double seconds = 0;
    double bytes = 0;
};

PillowFigures Pillow() {
    static const PillowFigures figures = [] {
        PillowFigures r;
        if (::access("/usr/bin/python3", X_OK) != 0)
            return r;
        const fs::path dir = fs::temp_directory_path() /
                             ("kalvetto_png_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        {
            std::ofstream raw(dir / "frames.raw", std::ios::binary);
            for (const auto& f : Frames())
                raw.write(reinterpret_cast<const char*>(f.data()), static_cast<long>(f.size()));
        }
        const std::string script =
            "import io, sys, time\n"
            "from PIL import Image\n"
            "n, w, stride = " + std::to_string(kFrames) + ", " + std::to_string(kSize.cx) + ", " +
            std::to_string(kStride) + "\n"
            "raw = open(sys.argv[1], 'rb').read(); size = stride * w\n"
            "ims = [Image.frombytes('1', (w, w), raw[i*size:(i+1)*size], 'raw', '1', stride) "
            "for i in range(n)]\n"
            "best, total = 1e9, 0\n"
            "for r in range(3):\n"
            "    t = time.perf_counter(); total = 0\n"
            "    for im in ims:\n"
            "        b = io.BytesIO(); im.save(b, 'PNG'); total += b.tell()\n"
            "    best = min(best, time.perf_counter() - t)\n"
            "print(best, total)\n";
        {
            std::ofstream(dir / "save.py") << script;
        }
        const std::string cmd = "/usr/bin/python3 '" + (dir / "save.py").string() + "' '" +
                                (dir / "frames.raw").string() + "' 2>/dev/null";
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            if (std::fscanf(p, "%lf %lf", &r.seconds, &r.bytes) != 2)
                r = {};
            ::pclose(p);
        }
        fs::remove_all(dir);
        return r;
    }();
    return figures;
}

void Report(benchmark::State& state, double ours, std::size_t nBytes) {
    state.counters["bytes"] = static_cast<double>(nBytes);
    if (const PillowFigures pil = Pillow(); pil.seconds > 0) {
        state.counters["pillow_ms"] = pil.seconds * 1000;
        state.counters["pillow_bytes"] = pil.bytes;
        state.counters["vs_pillow"] = pil.seconds / ours;
    }
}

void BM_PngEncode100Frames(benchmark::State& state) {
    const int nThreads = static_cast<int>(state.range(0));
    Frames();
    std::vector<std::vector<BYTE>> out(kFrames);
    std::size_t nBytes = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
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
    }
    const double ours =
        std::chrono::duration<double>(Clock::now() - t0).count() / state.iterations();
    state.counters["threads"] = nThreads;
    Report(state, ours, nBytes);
}
BENCHMARK(BM_PngEncode100Frames)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The export as the user runs it: temporary files, synced, then renamed into place.
void BM_PngSeriesToFiles(benchmark::State& state) {
    const int nThreads = static_cast<int>(state.range(0));
    CKalvettoDoc doc;
    doc.DeleteContents();
    doc.SetFrameSize(kSize);
    for (const auto& f : Frames())
        doc.GetFrameBitmap(doc.AddFrame())->SetBitmapBits(static_cast<DWORD>(f.size()), f.data());
    const fs::path dir =
        fs::temp_directory_path() / ("kalvetto_png_series_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (auto _ : state)
        ExportPngSeries(doc, (dir / "walk.png").string(), {}, nThreads);
    fs::remove_all(dir);
    state.counters["threads"] = nThreads;
}
BENCHMARK(BM_PngSeriesToFiles)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
