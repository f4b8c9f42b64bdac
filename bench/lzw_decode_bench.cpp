// Our LZW decoder against giflib's DGifGetLine on the same 1024 × 1024 frames (all white, a
// drawing, 50 % noise), coded once by our encoder. Each of our runs reports "x_giflib": how
// many times faster than giflib it decoded the same frame in this run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "document/LzwDecoder.h"
#include "document/LzwEncoder.h"
#include "lzw_encode_frames.h"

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

double OursSeconds(const std::vector<BYTE>& codes, int nRuns) {
    CLzwDecoder decoder;
    std::vector<BYTE> out(bench_frames::kStride * kSize, 0xFF);
    decoder.Decode(codes.data(), codes.size(), kSize, 1, out.data(), out.size());  // warm up
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < nRuns; ++i) {
        decoder.Decode(codes.data(), codes.size(), kSize, 1, out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / nRuns;
}

#ifdef KALVETTO_HAVE_GIFLIB
// The same codes as a one-image GIF, for giflib to read from memory.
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

double GiflibSeconds(const std::vector<BYTE>& gif, int nRuns) {
    std::vector<GifPixelType> line(kSize);
    if (nRuns > 1) GiflibSeconds(gif, 1);  // warm up
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < nRuns; ++i) {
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
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / nRuns;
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
    state.SetLabel(bench_frames::Name(kind));
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
#ifdef KALVETTO_HAVE_GIFLIB
    const int nRuns = kind == Kind::White ? 200 : 50;
    state.counters["x_giflib"] = GiflibSeconds(GifAround(codes), nRuns) / OursSeconds(codes, nRuns);
#endif
}
BENCHMARK(BM_DecodeOurs)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

#ifdef KALVETTO_HAVE_GIFLIB
void BM_DecodeGiflib(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const auto gif = GifAround(Codes(kind));
    for (auto _ : state)
        benchmark::DoNotOptimize(GiflibSeconds(gif, 1));
    state.SetLabel(bench_frames::Name(kind));
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_DecodeGiflib)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
