// Importing a series of 100 grey 1024 × 1024 PNGs as 1-bit frames: read through libspng,
// converted by threshold or Floyd–Steinberg, made into frames. Pillow opening the same files
// and converting them with convert("1") (its Floyd–Steinberg; dither NONE for the threshold) is
// the other side, timed inside its own process so that Python's start is not counted. Each
// comparison runs both sides with the same number of threads, stated in the label: one thread,
// or eight (our import's workers; a pool of eight threads for Pillow: how much it gains from
// them is Pillow's own). "vs_pillow" is the median of 9 interleaved pairs' Pillow time over
// ours (above 1: ours is faster); "ours_ms" and "pillow_ms" are the medians of each side.

#include <benchmark/benchmark.h>

#include <spng.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/import/ImageSequence.h"
#include "document/KalvettoDoc.h"
#include "document/import/PngReader.h"
#include "paired_timing.h"
#include "../tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 100;
constexpr int kSize = 1024;

// A photograph-like grey picture that moves from file to file: gradients, a disc, texture.
std::vector<BYTE> Picture(int i) {
    std::vector<BYTE> p(static_cast<std::size_t>(kSize) * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int dx = x - 300 - 4 * i, dy = y - 500;
            int v = (x + y) / 8 + ((x * 7 + y * 13 + i) % 23);
            if (dx * dx + dy * dy < 200 * 200)
                v = 40 + (x % 16);
            p[static_cast<std::size_t>(y) * kSize + x] = static_cast<BYTE>(v & 0xFF);
        }
    }
    return p;
}

struct Series {
    testsupport::ScratchFolder dir;
    std::vector<std::string> files;
    Series() {
        for (int i = 0; i < kFiles; ++i) {
            const std::vector<BYTE> pixels = Picture(i);
            spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
            spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
            spng_ihdr ihdr{};
            ihdr.width = ihdr.height = kSize;
            ihdr.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
            ihdr.bit_depth = 8;
            spng_set_ihdr(ctx, &ihdr);
            spng_encode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_PNG,
                              SPNG_ENCODE_FINALIZE);
            std::size_t n = 0;
            int nError = 0;
            void* png = spng_get_png_buffer(ctx, &n, &nError);
            char name[32];
            std::snprintf(name, sizeof name, "shot%04d.png", i);
            files.push_back((dir / name).string());
            std::ofstream(files.back(), std::ios::binary)
                .write(static_cast<const char*>(png), static_cast<std::streamsize>(n));
            std::free(png);
            spng_ctx_free(ctx);
        }
    }
};

const Series& Files() {
    static const Series series;
    return series;
}

// One run of Pillow over the series in a process of its own, on nThreads threads; the seconds
// it took, as it measured them; 0 when it cannot be run.
double PillowOnce(bool bDither, int nThreads) {
    static const std::string strPython =
        ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "";
    if (strPython.empty())
        return 0;
    const fs::path script = Files().dir / "convert.py";
    if (!fs::exists(script)) {
        std::ofstream(script) << "import sys, time\n"
                                 "from concurrent.futures import ThreadPoolExecutor\n"
                                 "from PIL import Image\n"
                                 "threads, dither = int(sys.argv[1]), sys.argv[2] == '1'\n"
                                 "files = sys.argv[3:]\n"
                                 "def one(f):\n"
                                 "    im = Image.open(f)\n"
                                 "    return im.convert('1') if dither else "
                                 "im.convert('1', dither=Image.Dither.NONE)\n"
                                 "t = time.perf_counter()\n"
                                 "if threads == 1:\n"
                                 "    frames = [one(f) for f in files]\n"
                                 "else:\n"
                                 "    with ThreadPoolExecutor(threads) as pool:\n"
                                 "        frames = list(pool.map(one, files))\n"
                                 "print(time.perf_counter() - t)\n";
    }
    std::string cmd = strPython + " '" + script.string() + "' " + std::to_string(nThreads) +
                      (bDither ? " 1" : " 0");
    for (const std::string& f : Files().files)
        cmd += " '" + f + "'";
    return benchpair::SecondsPrintedBy(cmd);
}

void BM_ImportPng100(benchmark::State& state) {
    const auto method = static_cast<DitherMethod>(state.range(0));
    const int nThreads = static_cast<int>(state.range(1));
    const Series& series = Files();
    CImageImportSettings settings;
    settings.conversion.method = method;
    CPngPictureReader reader;
    auto importOnce = [&] {
        CKalvettoDoc doc;
        doc.SetFrameSize(CSize(kSize, kSize));
        const CImageImportResult r = ImportImageSequence(
            doc, 0, series.files, settings, reader, [](int, int) { return true; }, nThreads);
        if (r.outcome != CImageImportResult::Outcome::Imported || doc.GetFrameCount() != kFiles)
            state.SkipWithError(r.strMessage.c_str());
    };
    for (auto _ : state)
        importOnce();
    const bool bDither = method != DitherMethod::Threshold;
    const std::string strThreads =
        nThreads == 1 ? "1 thread" : std::to_string(nThreads) + " threads";
    state.SetLabel(std::string(bDither ? "floyd-steinberg" : "threshold") + "; ours " + strThreads +
                   " vs Pillow " + strThreads);
    state.counters["threads"] = nThreads;
    const benchpair::Figures fig = benchpair::Compare(
        benchpair::Timed(importOnce), [&] { return PillowOnce(bDither, nThreads); });
    if (fig.dRatio > 0) {
        state.counters["ours_ms"] = fig.dOurs * 1000;
        state.counters["pillow_ms"] = fig.dTheirs * 1000;
        state.counters["vs_pillow"] = fig.dRatio;
    }
}
BENCHMARK(BM_ImportPng100)
    ->Args({static_cast<int>(DitherMethod::Threshold), 1})
    ->Args({static_cast<int>(DitherMethod::FloydSteinberg), 1})
    ->Args({static_cast<int>(DitherMethod::Threshold), 8})
    ->Args({static_cast<int>(DitherMethod::FloydSteinberg), 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
