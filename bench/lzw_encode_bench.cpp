// Our LZW encoder against giflib's EGifPutLine on the same 1024 × 1024 frames. giflib writes a
// whole GIF to memory (open, screen and image descriptors, 1024 lines cut into sub-blocks,
// close), so our side of the comparison does the same (WriteGifAnimation of the one frame to
// memory); the raw code stream alone is timed too. Both sides run in this process, on one
// thread. "vs_giflib" is the median of 9 interleaved pairs' giflib time over ours (above 1: ours
// is faster); the pixels are unpacked for giflib beforehand, outside its time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "document/io/Archive.h"
#include "document/gif/GifExportWriter.h"
#include "document/gif/LzwEncoder.h"
#include "lzw_encode_frames.h"
#include "paired_timing.h"

#ifdef KALVETTO_HAVE_GIFLIB
#include <gif_lib.h>
#endif

namespace {

using bench_frames::Kind;
using bench_frames::kSize;

const std::vector<BYTE>& Frame(Kind k) {
    static std::map<Kind, std::vector<BYTE>> cache;
    auto it = cache.find(k);
    if (it == cache.end()) {
        it = cache.emplace(k, bench_frames::Make(k)).first;
    }
    return it->second;
}

#ifdef KALVETTO_HAVE_GIFLIB
int CountBytes(GifFileType* gif, const GifByteType*, int n) {
    *static_cast<std::size_t*>(gif->UserData) += static_cast<std::size_t>(n);
    return n;
}

// One frame through giflib: screen and image descriptors, 1024 lines, close. The pixels are
// unpacked to one index a byte beforehand, as giflib takes them.
std::size_t GiflibEncode(const std::vector<BYTE>& lines) {
    std::size_t nBytes = 0;
    int nErr = 0;
    GifFileType* gif = EGifOpen(&nBytes, CountBytes, &nErr);
    GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifPutScreenDesc(gif, kSize, kSize, 1, 0, map);
    EGifPutImageDesc(gif, 0, 0, kSize, kSize, false, nullptr);
    for (int y = 0; y < kSize; ++y) {
        EGifPutLine(gif, const_cast<GifPixelType*>(&lines[static_cast<std::size_t>(y) * kSize]),
                    kSize);
    }
    EGifCloseFile(gif, &nErr);
    GifFreeMapObject(map);
    return nBytes;
}

std::vector<BYTE> Unpack(const std::vector<BYTE>& f) {
    std::vector<BYTE> lines(static_cast<std::size_t>(kSize) * kSize);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i] = (f[i / 8] >> (7 - i % 8)) & 1;
    }
    return lines;
}


void BM_GiflibEncode(benchmark::State& state) {
    const Kind k = static_cast<Kind>(state.range(0));
    const std::vector<BYTE> lines = Unpack(Frame(k));
    std::size_t n = 0;
    for (auto _ : state) {
        n = GiflibEncode(lines);
        benchmark::DoNotOptimize(n);
    }
    state.SetLabel(std::string(bench_frames::Name(k)) +
                   "; giflib: open to memory, descriptors, 1024 lines in sub-blocks, close");
    state.counters["bytes"] = static_cast<double>(n);
}
BENCHMARK(BM_GiflibEncode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
#endif

// One frame as a whole GIF in memory: header, descriptors, the codes in sub-blocks, trailer.
std::size_t OursGif(const std::vector<BYTE>& f) {
    const FrameBits frame{f.data(), 10};
    std::vector<BYTE> out;
    CArchive ar(out);
    WriteGifAnimation(ar, CSize(kSize, kSize), {&frame, 1}, 1);
    return out.size();
}

// The raw code stream only: what the encoder itself costs.
void BM_KalvettoEncode(benchmark::State& state) {
    const Kind k = static_cast<Kind>(state.range(0));
    const std::vector<BYTE>& f = Frame(k);
    const std::int64_t nPixels = static_cast<std::int64_t>(kSize) * kSize;
    CLzwEncoder enc;
    std::vector<BYTE> out(CLzwEncoder::MaxEncodedSize(nPixels));
    std::size_t n = 0;
    for (auto _ : state) {
        n = enc.Encode(f.data(), nPixels, kSize, 1, out.data(), out.size());
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(bench_frames::Name(k)) + "; the code stream alone");
    state.counters["bytes"] = static_cast<double>(n);
}
BENCHMARK(BM_KalvettoEncode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The same work as giflib's side: a whole one-frame GIF to memory.
void BM_KalvettoGifFrame(benchmark::State& state) {
    const Kind k = static_cast<Kind>(state.range(0));
    const std::vector<BYTE>& f = Frame(k);
    std::size_t n = 0;
    for (auto _ : state) {
        n = OursGif(f);
        benchmark::DoNotOptimize(n);
    }
    state.SetLabel(std::string(bench_frames::Name(k)) +
                   "; whole GIF to memory, as giflib's side");
    state.counters["bytes"] = static_cast<double>(n);
#ifdef KALVETTO_HAVE_GIFLIB
    const std::vector<BYTE> lines = Unpack(f);
    auto ours = [&] { benchmark::DoNotOptimize(OursGif(f)); };
    auto giflib = [&] { benchmark::DoNotOptimize(GiflibEncode(lines)); };
    const benchpair::Figures fig =
        benchpair::Compare(benchpair::Timed(ours, 5), benchpair::Timed(giflib, 5));
    state.counters["ours_ms"] = fig.dOurs * 1e3;
    state.counters["giflib_ms"] = fig.dTheirs * 1e3;
    state.counters["vs_giflib"] = fig.dRatio;
#endif
}
BENCHMARK(BM_KalvettoGifFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
