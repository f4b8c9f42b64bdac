// The animated GIF export with and without optimising, in memory, on animations where little
// changes (a ball over a still drawing, a hand-drawn walk; also 1,000 small frames) and where
// everything does (noise, a pan), on one thread and on the export's workers (the label says
// which).
// Counters: the file's bytes; for the optimised export the bytes gifsicle -O3 and Pillow
// (optimize=True, frames kept in palette mode) make of the same frames, read from our plain
// file, and ours over theirs. No time ratio here: the peers only run as whole processes, and a
// whole process against our export in memory would not compare like with like; the times, whole
// process against whole process, are bench/gif_whole_process.sh's.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "document/io/Archive.h"
#include "document/gif/GifExportWriter.h"
#include "document/WorkerThreads.h"
#include "gif_animations.h"
#include "../tests/support/ScratchFolder.h"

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
    std::vector<FrameBits> frames;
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

// The bytes of the file a command writes; 0 when it fails.
double BytesWritten(const std::string& cmd, const fs::path& out) {
    if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0)
        return 0;
    return static_cast<double>(fs::file_size(out));
}

const char* kPillowScript =
    "import sys\n"
    "from PIL import GifImagePlugin, Image, ImageSequence\n"
    "GifImagePlugin.LOADING_STRATEGY = "
    "GifImagePlugin.LoadingStrategy.RGB_AFTER_DIFFERENT_PALETTE_ONLY\n"
    "im = Image.open(sys.argv[1])\n"
    "fr = [f.copy() for f in ImageSequence.Iterator(im)]\n"
    "d = [im.info.get('duration', 40)] * len(fr)\n"
    "fr[0].save(sys.argv[2], save_all=True, append_images=fr[1:], duration=d, loop=0,"
    " optimize=True)\n";

struct PeerBytes {
    double dGifsicle = 0, dPillow = 0;
};

// gifsicle's and Pillow's files from the plain export of a, once per animation.
PeerBytes Peers(const Animation& a) {
    static std::map<std::string, PeerBytes> cache;
    if (auto it = cache.find(a.name); it != cache.end()) {
        return it->second;
    }
    const testsupport::ScratchFolder dir;
    const fs::path in = dir / "plain.gif", gs = dir / "gifsicle.gif", pil = dir / "pillow.gif",
                   py = dir / "pillow.py";
    const std::vector<BYTE> plain = Export(a, GifOptimize::No, 1);
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(plain.data()),
               static_cast<std::streamsize>(plain.size()));
    std::ofstream(py) << kPillowScript;
    PeerBytes r;
    if (::access("/usr/bin/gifsicle", X_OK) == 0) {
        r.dGifsicle = BytesWritten(
            "/usr/bin/gifsicle -O3 '" + in.string() + "' -o '" + gs.string() + "'", gs);
    }
    r.dPillow = BytesWritten(
        "/usr/bin/python3 '" + py.string() + "' '" + in.string() + "' '" + pil.string() + "'", pil);
    return cache[a.name] = r;
}

void BM_GifExport(benchmark::State& state) {
    const Animation& a = Animations()[static_cast<std::size_t>(state.range(0))];
    const GifOptimize optimize = state.range(1) ? GifOptimize::Yes : GifOptimize::No;
    const int nThreads = state.range(2) ? GetWorkerThreads() : 1;
    state.SetLabel(a.name + (state.range(1) ? " optimised" : " plain") + ", in memory, " +
                   (nThreads == 1 ? "1 thread" : std::to_string(nThreads) + " threads"));
    std::size_t nBytes = 0;
    for (auto _ : state) {
        nBytes = Export(a, optimize, nThreads).size();
        benchmark::DoNotOptimize(nBytes);
    }
    state.counters["bytes"] = static_cast<double>(nBytes);
    if (optimize == GifOptimize::Yes) {
        const PeerBytes peers = Peers(a);
        state.counters["gifsicle_O3_bytes"] = peers.dGifsicle;
        state.counters["pillow_bytes"] = peers.dPillow;
        if (peers.dGifsicle > 0)
            state.counters["size_vs_gifsicle_O3"] = static_cast<double>(nBytes) / peers.dGifsicle;
        if (peers.dPillow > 0)
            state.counters["size_vs_pillow"] = static_cast<double>(nBytes) / peers.dPillow;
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
