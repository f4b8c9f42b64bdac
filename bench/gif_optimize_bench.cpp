// The animated GIF export with and without optimising, on animations where little changes
// (a ball over a still drawing, a hand-drawn walk; also 1,000 small frames) and where everything
// does (noise, a pan).
// Counters: the file's bytes; for the optimised export the same frames through gifsicle -O3
// and Pillow (optimize=True), each run as a process on our plain file (best of 3), with
// their bytes, times and our ratios against them.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "document/io/Archive.h"
#include "document/gif/GifExportWriter.h"
#include "document/WorkerThreads.h"
#include "gif_animations.h"

namespace {

namespace fs = std::filesystem;
using bench_anim::Animation;

const std::vector<Animation>& Animations() {
    static const std::vector<Animation> v = {
        bench_anim::Ball(1024, 1024, 100),   bench_anim::Ball(160, 120, 12),
        bench_anim::HandDrawn(640, 480, 48), bench_anim::Noise(512, 512, 20),
        bench_anim::Panning(512, 512, 20),   bench_anim::Ball(160, 120, 1000)};
    return v;
}

std::vector<BYTE> Export(const Animation& a, GifOptimize optimize, int nThreads) {
    std::vector<GifExportFrame> frames;
    for (const auto& f : a.frames) {
        frames.push_back({f.data(), a.nDelay});
    }
    std::vector<BYTE> out;
    CArchive ar(out);
    GifExportOptions options;
    options.optimize = optimize;
    WriteGifAnimation(ar, a.size, frames, nThreads, options);
    ar.Flush();
    return out;
}

struct Peer {
    double dBytes = 0;
    double dSeconds = 0;
};

// Runs a command three times; its best time and the size of the file it wrote.
Peer RunPeer(const std::string& cmd, const fs::path& out) {
    Peer p{0, 1e9};
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0) {
            return {};
        }
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
        p.dSeconds = std::min(p.dSeconds, d.count());
    }
    p.dBytes = static_cast<double>(fs::file_size(out));
    return p;
}

const char* kPillowScript =
    "import sys\n"
    "from PIL import Image, ImageSequence\n"
    "im = Image.open(sys.argv[1])\n"
    "fr = [f.convert('L') for f in ImageSequence.Iterator(im)]\n"
    "d = [im.info.get('duration', 40)] * len(fr)\n"
    "fr[0].save(sys.argv[2], save_all=True, append_images=fr[1:], duration=d, loop=0,"
    " optimize=True)\n";

// gifsicle and Pillow on the plain export of a, once per animation.
std::pair<Peer, Peer> Peers(const Animation& a) {
    static std::map<std::string, std::pair<Peer, Peer>> cache;
    if (auto it = cache.find(a.name); it != cache.end()) {
        return it->second;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("kalvetto-gif-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path in = dir / "plain.gif", gs = dir / "gifsicle.gif", pil = dir / "pillow.gif",
                   py = dir / "pillow.py";
    const std::vector<BYTE> plain = Export(a, GifOptimize::No, 1);
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(plain.data()),
               static_cast<std::streamsize>(plain.size()));
    std::ofstream(py) << kPillowScript;
    std::pair<Peer, Peer> r;
    if (::access("/usr/bin/gifsicle", X_OK) == 0) {
        r.first =
            RunPeer("/usr/bin/gifsicle -O3 '" + in.string() + "' -o '" + gs.string() + "'", gs);
    }
    r.second = RunPeer(
        "/usr/bin/python3 '" + py.string() + "' '" + in.string() + "' '" + pil.string() + "'", pil);
    fs::remove_all(dir);
    return cache[a.name] = r;
}

void BM_GifExport(benchmark::State& state) {
    const Animation& a = Animations()[static_cast<std::size_t>(state.range(0))];
    const GifOptimize optimize = state.range(1) ? GifOptimize::Yes : GifOptimize::No;
    const int nThreads = state.range(2) ? GetWorkerThreads() : 1;
    state.SetLabel(a.name + (state.range(1) ? " optimised" : " plain") +
                   (state.range(2) ? "" : " 1 thread"));
    std::size_t nBytes = 0;
    double dSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        nBytes = Export(a, optimize, nThreads).size();
        benchmark::DoNotOptimize(nBytes);
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["bytes"] = static_cast<double>(nBytes);
    if (optimize == GifOptimize::Yes) {
        const auto [gs, pil] = Peers(a);
        state.counters["gifsicle_bytes"] = gs.dBytes;
        state.counters["gifsicle_ms"] = gs.dSeconds * 1000;
        state.counters["pillow_bytes"] = pil.dBytes;
        state.counters["pillow_ms"] = pil.dSeconds * 1000;
        if (gs.dBytes > 0) {
            state.counters["size_vs_gifsicle"] = static_cast<double>(nBytes) / gs.dBytes;
            state.counters["faster_than_gifsicle"] =
                gs.dSeconds / (dSeconds / static_cast<double>(state.iterations()));
        }
    }
}

void Args(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < 6; ++i) {
        for (int opt : {0, 1}) {
            b->Args({i, opt, 1});
        }
        b->Args({i, 1, 0});
    }
}
BENCHMARK(BM_GifExport)->Apply(Args)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
