// Writes the GIF files the whole-process import comparison reads: 100 drawings and 20 frames
// of 50 % noise at 1024 × 1024, and 1,000 small frames of 64 × 48.
//     make_gif_samples DIR

#include <cstdio>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "document/io/Archive.h"
#include "document/io/AtomicFile.h"
#include "document/gif/GifExportWriter.h"
#include "lzw_encode_frames.h"

namespace {

void Write(const std::string& strPath, CSize size, const std::vector<std::vector<BYTE>>& bits) {
    // The entries point into bits, which has to stay alive and unchanged until the write below is
    // done.
    std::vector<FrameBits> frames;
    for (const auto& f : bits) {
        frames.push_back({f.data(), 10});
    }
    WriteFileAtomically(strPath, [&](CArchive& ar) { WriteGifAnimation(ar, size, frames, 1); });
}

// Boxes and dots on white, different in every frame.
std::vector<BYTE> SmallFrame(unsigned nSeed) {
    // 64 pixels take 8 bytes, already a whole number of 16-bit words, so the rows need no padding.
    constexpr int kW = 64, kH = 48, kStride = 8;
    std::vector<BYTE> f(kStride * kH, 0xFF);
    std::mt19937 rng(nSeed);
    for (int i = 0; i < 6; ++i) {
        const int x0 = rng() % kW, y0 = rng() % kH, w = 1 + rng() % 20, h = 1 + rng() % 12;
        // A box that starts near an edge is cut there: x0 = 60 with w = 10 fills columns 60 to 63
        // instead of running into the next row.
        for (int y = y0; y < y0 + h && y < kH; ++y) {
            for (int x = x0; x < x0 + w && x < kW; ++x) {
                f[y * kStride + x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
            }
        }
    }
    return f;
}

}  // namespace

// Returns 2 for wrong usage and 1 when an exception stops the work; files finished before that
// stay in DIR.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_gif_samples DIR\n");
        return 2;
    }
    const std::string strDir = argv[1];
    try {
        const CSize big(bench_frames::kSize, bench_frames::kSize);
        std::vector<std::vector<BYTE>> frames;
        for (unsigned i = 0; i < 100; ++i) {
            // Seeds run from 1 to 7, so frame 7 repeats frame 0, while neighbouring frames have
            // different seeds.
            frames.push_back(bench_frames::Make(bench_frames::Kind::Drawing, 1 + i % 7));
        }
        Write(strDir + "/drawing.gif", big, frames);
        // Without this the noise file would begin with the 100 drawings.
        frames.clear();
        for (unsigned i = 0; i < 20; ++i) {
            frames.push_back(bench_frames::Make(bench_frames::Kind::Noise, 1 + i));
        }
        Write(strDir + "/noise.gif", big, frames);
        frames.clear();
        for (unsigned i = 0; i < 1000; ++i) {
            frames.push_back(SmallFrame(i));
        }
        // The size here must match kW and kH in SmallFrame, which lay out the rows.
        Write(strDir + "/small.gif", CSize(64, 48), frames);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_gif_samples: %s\n", e.what());
        return 1;
    }
    return 0;
}
