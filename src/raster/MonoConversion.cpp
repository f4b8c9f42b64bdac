#include "raster/MonoConversion.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "raster/CBitmap.h"
#include "raster/Dither.h"

namespace {

// Packs one row of decisions, produced left to right by white(x), into frame bits.
template <typename WhiteOf>
void PackRow(BYTE* pOut, int nWidth, WhiteOf&& white) {
    int x = 0;
    for (; x + 8 <= nWidth; x += 8) {
        unsigned b = 0;
        for (int k = 0; k < 8; ++k)
            b = (b << 1) | (white(x + k) ? 1u : 0u);
        *pOut++ = static_cast<BYTE>(b);
    }
    if (x < nWidth) {
        unsigned b = 0;
        const int n = nWidth - x;
        for (int k = 0; k < n; ++k)
            b = (b << 1) | (white(x + k) ? 1u : 0u);
        *pOut = static_cast<BYTE>((b << (8 - n)) | (0xFFu >> n));
    }
}

constexpr int kDiffusionMid = 128;

inline int Quantise(int v, bool& bWhite) {
    bWhite = v >= kDiffusionMid;
    return v - (bWhite ? 255 : 0);
}

void Threshold(const CGreyPicture& g, int nLevel, BYTE* pBits, std::size_t nStride) {
    for (int y = 0; y < g.nHeight; ++y) {
        const BYTE* p = g.Row(y);
        PackRow(pBits + y * nStride, g.nWidth, [&](int x) { return p[x] >= nLevel; });
    }
}

void Ordered(const CGreyPicture& g, BYTE* pBits, std::size_t nStride) {
    constexpr auto m = dither::BayerMatrix();
    std::array<int, 256> cells{};
    for (int v = 0; v < 256; ++v)
        cells[static_cast<std::size_t>(v)] = dither::WhiteCells(v);
    for (int y = 0; y < g.nHeight; ++y) {
        const BYTE* p = g.Row(y);
        const auto& t = m[static_cast<std::size_t>(y & 7)];
        PackRow(pBits + y * nStride, g.nWidth,
                [&](int x) { return cells[p[x]] > t[static_cast<std::size_t>(x & 7)]; });
    }
}

// Errors are kept in sixteenths (Floyd–Steinberg) or eighths (Atkinson) of a level, so the
// shares add up exactly; a pixel takes the sum rounded to a whole level.
void FloydSteinberg(const CGreyPicture& g, BYTE* pBits, std::size_t nStride) {
    const auto n = static_cast<std::size_t>(g.nWidth) + 2;
    std::vector<int> cur(n, 0), next(n, 0);
    for (int y = 0; y < g.nHeight; ++y) {
        const BYTE* p = g.Row(y);
        std::fill(next.begin(), next.end(), 0);
        int* c = cur.data() + 1;  // c[-1] and c[width] catch what leaves the picture
        int* d = next.data() + 1;
        PackRow(pBits + y * nStride, g.nWidth, [&](int x) {
            const int v = std::clamp(p[x] + ((c[x] + 8) >> 4), 0, 255);
            bool bWhite;
            const int e = Quantise(v, bWhite);
            c[x + 1] += 7 * e;
            d[x - 1] += 3 * e;
            d[x] += 5 * e;
            d[x + 1] += e;
            return bWhite;
        });
        std::swap(cur, next);
    }
}

void Atkinson(const CGreyPicture& g, BYTE* pBits, std::size_t nStride) {
    const auto n = static_cast<std::size_t>(g.nWidth) + 3;
    std::vector<int> r0(n, 0), r1(n, 0), r2(n, 0);
    for (int y = 0; y < g.nHeight; ++y) {
        const BYTE* p = g.Row(y);
        int* c = r0.data() + 1;
        int* d = r1.data() + 1;
        int* f = r2.data() + 1;
        PackRow(pBits + y * nStride, g.nWidth, [&](int x) {
            const int v = std::clamp(p[x] + ((c[x] + 4) >> 3), 0, 255);
            bool bWhite;
            const int e = Quantise(v, bWhite);
            c[x + 1] += e;
            c[x + 2] += e;
            d[x - 1] += e;
            d[x] += e;
            d[x + 1] += e;
            f[x] += e;
            return bWhite;
        });
        std::swap(r0, r1);
        std::swap(r1, r2);
        std::fill(r2.begin(), r2.end(), 0);
    }
}

}  // namespace

std::vector<BYTE> GreyToMono(const CGreyPicture& grey, DitherMethod method, int nLevel) {
    const auto nStride = static_cast<std::size_t>(MonoStride(grey.nWidth));
    std::vector<BYTE> bits(nStride * static_cast<std::size_t>(std::max(grey.nHeight, 0)), 0xFF);
    if (grey.nWidth <= 0 || grey.nHeight <= 0)
        return bits;
    switch (method) {
        case DitherMethod::Threshold:
            Threshold(grey, std::clamp(nLevel, 0, 255), bits.data(), nStride);
            break;
        case DitherMethod::Ordered:
            Ordered(grey, bits.data(), nStride);
            break;
        case DitherMethod::FloydSteinberg:
            FloydSteinberg(grey, bits.data(), nStride);
            break;
        case DitherMethod::Atkinson:
            Atkinson(grey, bits.data(), nStride);
            break;
    }
    return bits;
}

std::vector<BYTE> ConvertPicture(CGreyPicture picture, CSize sizeFrame,
                                 const CPictureConversion& conversion) {
    ApplyToneAdjust(picture, conversion.tones);
    return GreyToMono(PlacePicture(picture, sizeFrame, conversion.placement), conversion.method,
                      conversion.nLevel);
}
