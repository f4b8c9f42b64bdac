// A GIF export of 100 drawing-like 1024 × 1024 frames, to memory: single-threaded and with the
// frames encoded in parallel; and the import of that file. The same file re-encoded by gifsicle is
// timed alongside (the command runs once per benchmark run, best of a few), and "vs_gifsicle" is
// its time divided by ours.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/Archive.h"
#include "document/GifExportWriter.h"
#include "document/KalvettoDoc.h"
#include "document/OpenDocument.h"
#include "lzw_encode_frames.h"

namespace {

using Clock = std::chrono::steady_clock;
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
    std::vector<GifExportFrame> frames;
    for (const auto& f : Frames()) {
        frames.push_back({f.data(), 10});
    }
    std::vector<BYTE> out;
    CArchive ar(out);
    WriteGifAnimation(ar, CSize(bench_frames::kSize, bench_frames::kSize), frames, nThreads);
    return out;
}

// gifsicle decoding and re-encoding our file (-O1 makes it compress every frame anew).
double GifsicleSeconds() {
    static double seconds = [] {
        if (::access("/usr/bin/gifsicle", X_OK) != 0) {
            return 0.0;
        }
        const std::string in = (std::filesystem::temp_directory_path() /
                                ("kalvetto_bench_" + std::to_string(::getpid()) + ".gif"))
                                   .string();
        const std::vector<BYTE> bytes = Export(1);
        std::ofstream(in, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const auto t0 = Clock::now();
            const int rc = std::system(("/usr/bin/gifsicle -O1 " + in + " -o /dev/null").c_str());
            const double s = std::chrono::duration<double>(Clock::now() - t0).count();
            if (rc == 0) {
                best = std::min(best, s);
            }
        }
        std::remove(in.c_str());
        return best < 1e9 ? best : 0.0;
    }();
    return seconds;
}

void BM_GifExport100Frames(benchmark::State& state) {
    const int nThreads = static_cast<int>(state.range(0));
    Frames();
    std::size_t n = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        n = Export(nThreads).size();
        benchmark::DoNotOptimize(n);
    }
    const double ours =
        std::chrono::duration<double>(Clock::now() - t0).count() / state.iterations();
    state.counters["bytes"] = static_cast<double>(n);
    state.counters["threads"] = nThreads;
    if (const double gs = GifsicleSeconds(); gs > 0) {
        state.counters["gifsicle_ms"] = gs * 1000;
        state.counters["vs_gifsicle"] = gs / ours;
    }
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
