// Saving and loading a 500-frame 1024 × 1024 animation (65.5 MB) through the archive in
// memory, against a plain memcpy of the same bytes. "x_memcpy" is how many times longer the
// save or load took than the copy, in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "document/io/Archive.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "document/OpenDocument.h"

namespace {

constexpr int kFrames = 500;
constexpr int kSize = 1024;

// The first benchmark to call this builds the animation, before its timed loop starts; later calls
// get the same document, so saving and loading work on identical frames.
CKalvettoDoc& Animation() {
    static CKalvettoDoc* pDoc = [] {
        auto* p = new CKalvettoDoc;  // lives for the whole program
        p->m_sizeFrame = CSize(kSize, kSize);
        std::vector<BYTE> bits(static_cast<std::size_t>(p->GetFrameByteSize()));
        for (int i = 0; i < kFrames; ++i) {
            // The low byte of j * 7 + i makes neighbouring frames differ: byte 40 of frame 3 is
            // 283 - 256 = 27, and of frame 4 it is 28.
            for (std::size_t j = 0; j < bits.size(); ++j)
                bits[j] = static_cast<BYTE>(j * 7 + i);
            p->AppendFrame(std::make_unique<CFrame>(kSize, kSize, bits.data()));
        }
        return p;
    }();
    return *pDoc;
}

double MemcpySeconds(std::size_t nBytes) {
    std::vector<BYTE> src(nBytes, 1), dst(nBytes);
    std::memcpy(dst.data(), src.data(), nBytes);  // touch the pages first
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
        std::memcpy(dst.data(), src.data(), nBytes);
        // dst is never read, so without this the compiler could drop the copies.
        benchmark::DoNotOptimize(dst.data());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 5;
}

void BM_SaveNative(benchmark::State& state) {
    CKalvettoDoc& doc = Animation();
    std::vector<BYTE> out;
    // 70 MiB is 73,400,320 bytes, more than one save needs, and clear() keeps the capacity, so the
    // buffer does not regrow inside the timing.
    out.reserve(70u << 20);
    double dSeconds = 0;
    for (auto _ : state) {
        out.clear();
        const auto t0 = std::chrono::steady_clock::now();
        CArchive ar(out);
        doc.Serialize(ar);
        // ar is still alive here, so its destructor falls outside dSeconds, though inside the
        // framework's own real time.
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
    // Mean seconds per save over mean seconds per copy: 30 ms against 10 ms gives 3.
    state.counters["x_memcpy"] =
        dSeconds / static_cast<double>(state.iterations()) / MemcpySeconds(out.size());
}
BENCHMARK(BM_SaveNative)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadNative(benchmark::State& state) {
    std::vector<BYTE> file;
    {
        CArchive ar(file);
        Animation().Serialize(ar);
    }
    double dSeconds = 0;
    for (auto _ : state) {
        CKalvettoDoc doc;
        const auto t0 = std::chrono::steady_clock::now();
        // The braces matter: with parentheses this would declare a function taking a parameter
        // named file. The span only views the bytes, so file must outlive ar.
        CArchive ar{std::span<const BYTE>(file)};
        LoadDocument(doc, ar);
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (doc.GetFrameCount() != kFrames)
            state.SkipWithError("load lost frames");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["x_memcpy"] =
        dSeconds / static_cast<double>(state.iterations()) / MemcpySeconds(file.size());
}
BENCHMARK(BM_LoadNative)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Memcpy(benchmark::State& state) {
    // One bit per pixel makes 131,072 bytes a frame, so this is 20 + 500 * 131,078 = 65,539,020
    // bytes.
    const std::size_t nBytes = 20 + std::size_t{kFrames} * (6 + kSize * kSize / 8);
    std::vector<BYTE> src(nBytes, 1), dst(nBytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), nBytes);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * nBytes));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
