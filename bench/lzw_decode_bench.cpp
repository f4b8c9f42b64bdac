// Our LZW decoder against giflib's DGifGetLine on the same 1024 × 1024 frames (all white, a
// drawing, 50 % noise), coded once by our encoder. giflib reads a one-image GIF from memory
// (open, descriptors, 1024 lines out of the sub-blocks, close), so our side of the comparison
// does the same: the GIF import of those bytes, into a frame. The code stream alone is timed too.
// Both sides run in this process, on one thread. "x_giflib" is the median of 9 interleaved pairs'
// giflib time over ours (above 1: ours is faster).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/io/Archive.h"
#include "document/gif/GifImportReader.h"
#include "document/gif/LzwDecoder.h"
#include "document/gif/LzwEncoder.h"
#include "lzw_encode_frames.h"
#include "paired_timing.h"

#ifdef KALVETTO_HAVE_GIFLIB
#include <gif_lib.h>
#endif

namespace {

using bench_frames::Kind;
using bench_frames::kSize;

std::vector<BYTE> Codes(Kind kind) {
    const auto frame = bench_frames::Make(kind);
    CLzwEncoder encoder;
    const std::int64_t nPixels = std::int64_t{kSize} * kSize;
    std::vector<BYTE> codes(CLzwEncoder::MaxEncodedSize(nPixels));
    codes.resize(encoder.Encode(frame.data(), nPixels, kSize, 1, codes.data(), codes.size()));
    return codes;
}

// The same codes as a one-image GIF, for giflib and our import to read from memory.
std::vector<BYTE> GifAround(const std::vector<BYTE>& codes) {
    // Screen 1024 × 1024 with a black-and-white table; one image of the same size.
    static const BYTE head[] = {'G', 'I', 'F', '8', '9',  'a', 0, 4, 0, 4, 0x80, 0, 0, 0, 0,
                                0,   255, 255, 255, 0x2C, 0,   0, 0, 0, 0, 4,    0, 4, 0, 2};
    std::vector<BYTE> gif;
    gif.reserve(sizeof head + codes.size() + codes.size() / 255 + 4);
    for (BYTE b : head)
        gif.push_back(b);
    for (std::size_t i = 0; i < codes.size(); i += 255) {
        const std::size_t n = std::min<std::size_t>(255, codes.size() - i);
        gif.push_back(static_cast<BYTE>(n));
        gif.insert(gif.end(), codes.begin() + static_cast<long>(i),
                   codes.begin() + static_cast<long>(i + n));
    }
    gif.push_back(0);
    gif.push_back(0x3B);
    return gif;
}

#ifdef KALVETTO_HAVE_GIFLIB
struct MemoryReader {
    const std::vector<BYTE>* pData;
    std::size_t nPos;
};

int ReadFromMemory(GifFileType* pGif, GifByteType* pBuf, int nWant) {
    auto* r = static_cast<MemoryReader*>(pGif->UserData);
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(nWant), r->pData->size() - r->nPos);
    std::memcpy(pBuf, r->pData->data() + r->nPos, n);
    r->nPos += n;
    return static_cast<int>(n);
}

// One pass of giflib over the GIF: open from memory, descriptors, every line, close.
void GiflibDecode(const std::vector<BYTE>& gif, std::vector<GifPixelType>& line) {
    MemoryReader reader{&gif, 0};
    int nError = 0;
    GifFileType* pGif = DGifOpen(&reader, ReadFromMemory, &nError);
    GifRecordType type;
    if (pGif == nullptr || DGifGetRecordType(pGif, &type) != GIF_OK ||
        type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(pGif) != GIF_OK) {
        throw std::runtime_error("giflib cannot read the frame");
    }
    for (int y = 0; y < kSize; ++y) {
        if (DGifGetLine(pGif, line.data(), kSize) != GIF_OK)
            throw std::runtime_error("giflib line");
        benchmark::DoNotOptimize(line.data());
    }
    DGifCloseFile(pGif, &nError);
}

#endif

void BM_DecodeOurs(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const auto codes = Codes(kind);
    CLzwDecoder decoder;
    std::vector<BYTE> out(bench_frames::kStride * kSize, 0xFF);
    for (auto _ : state) {
        decoder.Decode(codes.data(), codes.size(), kSize, 1, out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    if (out != bench_frames::Make(kind))
        state.SkipWithError("decoded frame differs");
    state.SetLabel(std::string(bench_frames::Name(kind)) + "; the code stream alone");
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_DecodeOurs)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The same work as giflib's side: the GIF read from memory into a frame.
std::size_t ImportOnce(const std::vector<BYTE>& gif) {
    CArchive ar{std::span<const BYTE>(gif)};
    const GifAnimation anim = ReadGifAnimation(ar, CSize(0, 0), 0);
    return anim.frames.size();
}

void BM_ImportOurs(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const auto gif = GifAround(Codes(kind));
    for (auto _ : state)
        benchmark::DoNotOptimize(ImportOnce(gif));
    state.SetLabel(std::string(bench_frames::Name(kind)) +
                   "; GIF from memory into a frame, as giflib's side");
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
#ifdef KALVETTO_HAVE_GIFLIB
    std::vector<GifPixelType> line(kSize);
    auto ours = [&] { benchmark::DoNotOptimize(ImportOnce(gif)); };
    auto giflib = [&] { GiflibDecode(gif, line); };
    const benchpair::Figures fig =
        benchpair::Compare(benchpair::Timed(ours, 20), benchpair::Timed(giflib, 20));
    state.counters["ours_us"] = fig.dOurs * 1e6;
    state.counters["giflib_us"] = fig.dTheirs * 1e6;
    state.counters["x_giflib"] = fig.dRatio;
#endif
}
BENCHMARK(BM_ImportOurs)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

#ifdef KALVETTO_HAVE_GIFLIB
void BM_DecodeGiflib(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const auto gif = GifAround(Codes(kind));
    std::vector<GifPixelType> line(kSize);
    for (auto _ : state)
        GiflibDecode(gif, line);
    state.SetLabel(std::string(bench_frames::Name(kind)) +
                   "; giflib: open from memory, descriptors, 1024 lines, close");
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_DecodeGiflib)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
