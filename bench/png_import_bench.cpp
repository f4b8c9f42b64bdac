// Importing a series of 100 grey 1024 × 1024 PNGs as 1-bit frames: read through libspng,
// converted by threshold or Floyd–Steinberg, made into frames, on one thread and on eight. Pillow
// opening the same files and converting them with convert("1") (its Floyd–Steinberg; dither NONE
// for the threshold) is timed alongside, best of three inside Python; "vs_pillow" is its time
// divided by ours.

#include <benchmark/benchmark.h>

#include <spng.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/import/ImageSequence.h"
#include "document/KalvettoDoc.h"
#include "document/import/PngReader.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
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
    fs::path dir;
    std::vector<std::string> files;
    Series() {
        dir = fs::temp_directory_path() / ("kalvetto_png_import_" + std::to_string(::getpid()));
        fs::create_directories(dir);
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
    ~Series() { fs::remove_all(dir); }
};

const Series& Files() {
    static const Series series;
    return series;
}

// Pillow's best of three, in seconds; 0 when it cannot be run.
double Pillow(bool bDither) {
    if (::access("/usr/bin/python3", X_OK) != 0)
        return 0;
    const fs::path script = Files().dir / "convert.py";
    std::ofstream(script) << "import sys, time\n"
                             "from PIL import Image\n"
                             "files, dither = sys.argv[2:], sys.argv[1] == '1'\n"
                             "best = 1e9\n"
                             "for r in range(3):\n"
                             "    t = time.perf_counter()\n"
                             "    for f in files:\n"
                             "        im = Image.open(f)\n"
                             "        im = im.convert('1') if dither else "
                             "im.convert('1', dither=Image.Dither.NONE)\n"
                             "    best = min(best, time.perf_counter() - t)\n"
                             "print(best)\n";
    std::string cmd = "/usr/bin/python3 '" + script.string() + "' " + (bDither ? "1" : "0");
    for (const std::string& f : Files().files)
        cmd += " '" + f + "'";
    cmd += " 2>/dev/null";
    double seconds = 0;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        if (std::fscanf(p, "%lf", &seconds) != 1)
            seconds = 0;
        ::pclose(p);
    }
    return seconds;
}

void BM_ImportPng100(benchmark::State& state) {
    const auto method = static_cast<DitherMethod>(state.range(0));
    const int nThreads = static_cast<int>(state.range(1));
    const Series& series = Files();
    CImageImportSettings settings;
    settings.conversion.method = method;
    CPngPictureReader reader;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        CKalvettoDoc doc;
        doc.SetFrameSize(CSize(kSize, kSize));
        const CImageImportResult r = ImportImageSequence(
            doc, 0, series.files, settings, reader, [](int, int) { return true; }, nThreads);
        if (r.outcome != CImageImportResult::Outcome::Imported || doc.GetFrameCount() != kFiles)
            state.SkipWithError(r.strMessage.c_str());
    }
    const double ours =
        std::chrono::duration<double>(Clock::now() - t0).count() / state.iterations();
    state.SetLabel(method == DitherMethod::Threshold ? "threshold" : "floyd-steinberg");
    state.counters["threads"] = nThreads;
    if (const double pil = Pillow(method != DitherMethod::Threshold); pil > 0) {
        state.counters["pillow_ms"] = pil * 1000;
        state.counters["vs_pillow"] = pil / ours;
    }
}
BENCHMARK(BM_ImportPng100)
    ->Args({static_cast<int>(DitherMethod::Threshold), 1})
    ->Args({static_cast<int>(DitherMethod::FloydSteinberg), 1})
    ->Args({static_cast<int>(DitherMethod::Threshold), 8})
    ->Args({static_cast<int>(DitherMethod::FloydSteinberg), 8})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace
