#pragma once
// The 1024 × 1024 test frames of the encoder and export benchmarks, in the frame pixel layout.

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "raster/Types.h"

namespace bench_frames {

constexpr int kSize = 1024;
constexpr std::size_t kStride = kSize / 8;

enum class Kind { White, Drawing, Noise };

inline const char* Name(Kind k) {
    return k == Kind::White ? "white" : k == Kind::Drawing ? "drawing" : "noise50";
}

inline void SetBlack(std::vector<BYTE>& f, int x, int y) {
    if (x >= 0 && y >= 0 && x < kSize && y < kSize) {
        f[static_cast<std::size_t>(y) * kStride + x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
    }
}

// A sketch: strokes of a few pixels' width, circles, a filled box and a hatched area on white;
// nSeed varies the picture from frame to frame the way an animation does.
inline std::vector<BYTE> Make(Kind k, unsigned nSeed = 1) {
    std::vector<BYTE> f(kStride * kSize, 0xFF);
    std::mt19937 rng(nSeed);
    if (k == Kind::Noise) {
        for (auto& b : f) {
            b = static_cast<BYTE>(rng());
        }
    } else if (k == Kind::Drawing) {
        for (int i = 0; i < 40; ++i) {  // pen strokes, 3 pixels wide
            double x = rng() % kSize, y = rng() % kSize;
            double a = (rng() % 628) / 100.0;
            for (int s = 0; s < 300; ++s) {
                a += ((rng() % 21) - 10) / 100.0;
                x += std::cos(a);
                y += std::sin(a);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        SetBlack(f, static_cast<int>(x) + dx, static_cast<int>(y) + dy);
                    }
                }
            }
        }
        for (int i = 0; i < 12; ++i) {  // circle outlines
            const int cx = rng() % kSize, cy = rng() % kSize, r = 20 + rng() % 120;
            for (int t = 0; t < 2000; ++t) {
                SetBlack(f, cx + static_cast<int>(r * std::cos(t * 0.00314)),
                         cy + static_cast<int>(r * std::sin(t * 0.00314)));
            }
        }
        const int bx = 100 + nSeed % 50;
        for (int y = 700; y < 800; ++y) {  // a filled box and a hatched area
            for (int x = bx; x < bx + 150; ++x) {
                SetBlack(f, x, y);
            }
            for (int x = 600; x < 900; ++x) {
                if ((x + y) % 6 == 0) {
                    SetBlack(f, x, y);
                }
            }
        }
    }
    return f;
}

}  // namespace bench_frames
