/*
 * Magnifies a 1-bit picture by expanding whole bytes through a table. Each input row is assembled
 * once as an output row, its padding is whitened, and the finished row is then copied for the
 * remaining rows of its block. A scale below 1 counts as 1.
 */
#include "raster/MonoScale.h"

#include <algorithm>
#include <cstring>

#include "raster/CBitmap.h"

std::vector<BYTE> ScaleMonoBits(const BYTE* pBits, CSize size, int nScale) {
    const std::size_t w = static_cast<std::size_t>(std::max(size.cx, 0));
    const std::size_t h = static_cast<std::size_t>(std::max(size.cy, 0));
    const std::size_t n = static_cast<std::size_t>(std::max(nScale, 1));
    const std::size_t nInStride = static_cast<std::size_t>(MonoStride(size.cx));
    const std::size_t nOutW = w * n;
    const std::size_t nOutStride = static_cast<std::size_t>(MonoStride(static_cast<int>(nOutW)));
    std::vector<BYTE> out(nOutStride * h * n, 0xFF);
    if (w == 0)
        return out;
    // Each input byte as its n output bytes.
    std::vector<BYTE> spread(256 * n);
    // Output bit number bit shows input pixel bit / n, so for n = 3 the value 0x80 spreads to
    // 0xE0, 0x00, 0x00.
    for (std::size_t v = 0; v < 256; ++v) {
        BYTE* p = spread.data() + v * n;
        for (std::size_t bit = 0; bit < 8 * n; ++bit) {
            if (!((v >> (7 - bit / n)) & 1))
                p[bit / 8] = static_cast<BYTE>(p[bit / 8] & ~(0x80u >> (bit % 8)));
            else
                p[bit / 8] = static_cast<BYTE>(p[bit / 8] | (0x80u >> (bit % 8)));
        }
    }
    const std::size_t nInBytes = (w + 7) / 8;
    const std::size_t nOutBytes = (nOutW + 7) / 8;
    const std::size_t nSpare = nOutBytes * 8 - nOutW;
    for (std::size_t y = 0; y < h; ++y) {
        const BYTE* pIn = pBits + y * nInStride;
        BYTE* pOut = out.data() + y * n * nOutStride;
        // The last input byte's spread may reach past the row's bytes: only those are kept.
        for (std::size_t k = 0; k < nInBytes; ++k) {
            const std::size_t nAt = k * n;
            // For w = 10 and n = 3 a row has four bytes, so the second spread, starting at byte 3,
            // is cut to one.
            std::memcpy(pOut + nAt, spread.data() + pIn[k] * n, std::min(n, nOutBytes - nAt));
        }
        // Input padding was spread as well; here, with 30 pixels in 32 bits, the last two are
        // forced to 1.
        pOut[nOutBytes - 1] = static_cast<BYTE>(pOut[nOutBytes - 1] | ((1u << nSpare) - 1));
        for (std::size_t r = 1; r < n; ++r)
            std::memcpy(pOut + r * nOutStride, pOut, nOutStride);
    }
    return out;
}
