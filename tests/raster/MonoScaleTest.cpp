// Whole-factor magnification of 1-bit pictures against a pixel-by-pixel reference, over widths
// that straddle byte and word boundaries.

#include <gtest/gtest.h>

#include <random>

#include "raster/CBitmap.h"
#include "raster/MonoScale.h"

namespace {

// The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, shifted down by 5. A set
// bit is white.
int Bit(const std::vector<BYTE>& bits, std::size_t nStride, int x, int y) {
    return (bits[static_cast<std::size_t>(y) * nStride + x / 8] >> (7 - x % 8)) & 1;
}

TEST(MonoScale, EveryPixelBecomesAWholeBlockAndThePaddingIsWhite) {
    std::mt19937 random(3);
    for (int w : {1, 7, 8, 9, 15, 16, 17, 33}) {
        for (int nScale = 1; nScale <= 8; ++nScale) {
            const int h = 3;
            const auto nStride = static_cast<std::size_t>(MonoStride(w));
            std::vector<BYTE> bits(nStride * h);
            for (BYTE& b : bits)
                b = static_cast<BYTE>(random());  // padding bits too: they must not show
            const std::vector<BYTE> out = ScaleMonoBits(bits.data(), CSize(w, h), nScale);
            const int W = w * nScale;
            const auto nOutStride = static_cast<std::size_t>(MonoStride(W));
            // This has to hold before the loops run, because Bit indexes the output without a
            // bounds check.
            ASSERT_EQ(out.size(), nOutStride * h * nScale) << w << " x" << nScale;
            for (int y = 0; y < h * nScale; ++y) {
                for (int x = 0; x < static_cast<int>(nOutStride * 8); ++x) {
                    // Integer division finds the source pixel of a block: with w = 9 and scale 3,
                    // x = 24 to 26 all read source column 8. From x = 27 on the row is padding and
                    // must be 1, whatever the source padding held.
                    const int nWant = x < W ? Bit(bits, nStride, x / nScale, y / nScale) : 1;
                    ASSERT_EQ(Bit(out, nOutStride, x, y), nWant)
                        << w << " x" << nScale << " at " << x << ", " << y;
                }
            }
        }
    }
}

}  // namespace
