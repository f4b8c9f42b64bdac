#include "raster/MonoConversion.h"

#include <algorithm>
#include <array>
#include <cstdlib>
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

void Threshold(const CGreyPicture& g, int nLevel, BYTE* pBits, std::size_t nStride) {
    for (int y = 0; y < g.nHeight; ++y) {
        const BYTE* p = g.Row(y);
        PackRow(pBits + y * nStride, g.nWidth, [&](int x) { return p[x] >= nLevel; });
    }
}

void Ordered(const CGreyPicture& g, BYTE* pBits, std::size_t nStride) {
    // For each row of the tile and each column of a byte, the bit a grey level sets: a byte of
    // output is then eight table reads.
    constexpr auto m = dither::BayerMatrix();
    std::vector<std::array<std::array<BYTE, 256>, 8>> bits(8);
    for (int ty = 0; ty < 8; ++ty) {
        for (int k = 0; k < 8; ++k) {
            for (int v = 0; v < 256; ++v) {
                const bool bWhite = dither::WhiteCells(v) >
                                    m[static_cast<std::size_t>(ty)][static_cast<std::size_t>(k)];
                bits[static_cast<std::size_t>(ty)][static_cast<std::size_t>(k)]
                    [static_cast<std::size_t>(v)] = static_cast<BYTE>(bWhite ? 0x80u >> k : 0);
            }
        }
    }
    for (int y = 0; y < g.nHeight; ++y) {
        const BYTE* p = g.Row(y);
        const auto& t = bits[static_cast<std::size_t>(y & 7)];
        BYTE* pOut = pBits + y * nStride;
        int x = 0;
        for (; x + 8 <= g.nWidth; x += 8, p += 8) {
            *pOut++ = static_cast<BYTE>(t[0][p[0]] | t[1][p[1]] | t[2][p[2]] | t[3][p[3]] |
                                        t[4][p[4]] | t[5][p[5]] | t[6][p[6]] | t[7][p[7]]);
        }
        if (x < g.nWidth) {
            const int n = g.nWidth - x;
            unsigned b = 0xFFu >> n;
            for (int k = 0; k < n; ++k)
                b |= t[static_cast<std::size_t>(k)][p[k]];
            *pOut = static_cast<BYTE>(b);
        }
    }
}

// Collects a row's decisions, leftmost first, into frame bytes.
class CBitWriter {
  public:
    explicit CBitWriter(BYTE* pOut) : m_pOut(pOut) {}
    void Put(unsigned bWhite) {
        m_nByte = (m_nByte << 1) | bWhite;
        if (++m_nBits == 8) {
            *m_pOut++ = static_cast<BYTE>(m_nByte);
            m_nByte = 0;
            m_nBits = 0;
        }
    }
    // The padding of the last byte is white.
    void Finish() {
        if (m_nBits > 0)
            *m_pOut = static_cast<BYTE>((m_nByte << (8 - m_nBits)) | (0xFFu >> m_nBits));
    }

  private:
    BYTE* m_pOut;
    unsigned m_nByte = 0;
    int m_nBits = 0;
};

// A pixel's value from its grey and the error carried to it (in 2^-nShift levels), and the error
// it passes on; white from mid-grey on.
template <int nShift>
inline int Diffuse(int nGrey, int nCarried, unsigned& bWhite) {
    int v = nGrey + ((nCarried + (1 << (nShift - 1))) >> nShift);
    v = std::min(std::max(v, 0), 255);
    bWhite = v >= kDiffusionMid ? 1u : 0u;
    return v - static_cast<int>(bWhite * 255);
}

// Each pixel gathers what its neighbours passed on from the errors they kept, rather than
// having them scatter into rows ahead: every error is written once, and the sums are the same.
// Errors are whole levels; the shares are summed in sixteenths (Floyd–Steinberg) or eighths
// (Atkinson), so they add up exactly before the one rounding.
// A pixel's decision where the picture hardly changed: keep(x, y, bWhite) may set bWhite to what
// the pixel showed before and say so; the error passed on is then the one of the kept value.
struct CNoKeep {
    bool operator()(int, int, unsigned&) const { return false; }
};

template <int nShift, typename Keep>
inline int DiffuseOrKeep(int nGrey, int nCarried, int x, int y, const Keep& keep, unsigned& bWhite) {
    const int nError = Diffuse<nShift>(nGrey, nCarried, bWhite);
    unsigned bKept = bWhite;
    if (!keep(x, y, bKept) || bKept == bWhite)
        return nError;
    bWhite = bKept;
    return nError + (bKept ? -255 : 255);
}

template <typename Keep>
void FloydSteinberg(const CGreyPicture& g, BYTE* pBits, std::size_t nStride, const Keep& keep) {
    const auto n = static_cast<std::size_t>(g.nWidth) + 2;
    std::vector<int> above(n, 0), here(n, 0);  // errors of the row above and this one, at x + 1
    for (int y = 0; y < g.nHeight; ++y) {
        const BYTE* p = g.Row(y);
        const int* a = above.data() + 1;
        int* e = here.data() + 1;
        CBitWriter out(pBits + y * nStride);
        int nLeft = 0;
        for (int x = 0; x < g.nWidth; ++x) {
            unsigned bWhite;
            const int nCarried = 7 * nLeft + a[x - 1] + 5 * a[x] + 3 * a[x + 1];
            nLeft = e[x] = DiffuseOrKeep<4>(p[x], nCarried, x, y, keep, bWhite);
            out.Put(bWhite);
        }
        out.Finish();
        std::swap(above, here);
    }
}

template <typename Keep>
void Atkinson(const CGreyPicture& g, BYTE* pBits, std::size_t nStride, const Keep& keep) {
    const auto n = static_cast<std::size_t>(g.nWidth) + 2;
    // Errors two rows up, one row up and of this row, at x + 1.
    std::vector<int> above2(n, 0), above(n, 0), here(n, 0);
    for (int y = 0; y < g.nHeight; ++y) {
        const BYTE* p = g.Row(y);
        const int* b = above2.data() + 1;
        const int* a = above.data() + 1;
        int* e = here.data() + 1;
        CBitWriter out(pBits + y * nStride);
        int nLeft = 0, nLeft2 = 0;
        for (int x = 0; x < g.nWidth; ++x) {
            unsigned bWhite;
            const int nCarried = nLeft + nLeft2 + a[x - 1] + a[x] + a[x + 1] + b[x];
            nLeft2 = nLeft;
            nLeft = e[x] = DiffuseOrKeep<3>(p[x], nCarried, x, y, keep, bWhite);
            out.Put(bWhite);
        }
        out.Finish();
        std::swap(above2, above);
        std::swap(above, here);
    }
}

template <typename Keep>
void Convert(const CGreyPicture& grey, DitherMethod method, int nLevel, BYTE* pBits,
             std::size_t nStride, const Keep& keep) {
    switch (method) {
        case DitherMethod::Threshold:
            Threshold(grey, std::clamp(nLevel, 0, 255), pBits, nStride);
            break;
        case DitherMethod::Ordered:
            Ordered(grey, pBits, nStride);
            break;
        case DitherMethod::FloydSteinberg:
            FloydSteinberg(grey, pBits, nStride, keep);
            break;
        case DitherMethod::Atkinson:
            Atkinson(grey, pBits, nStride, keep);
            break;
    }
}

}  // namespace

std::vector<BYTE> GreyToMono(const CGreyPicture& grey, DitherMethod method, int nLevel) {
    const auto nStride = static_cast<std::size_t>(MonoStride(grey.nWidth));
    std::vector<BYTE> bits(nStride * static_cast<std::size_t>(std::max(grey.nHeight, 0)), 0xFF);
    if (grey.nWidth <= 0 || grey.nHeight <= 0)
        return bits;
    Convert(grey, method, nLevel, bits.data(), nStride, CNoKeep());
    return bits;
}

std::vector<BYTE> ConvertPicture(CGreyPicture picture, CSize sizeFrame,
                                 const CPictureConversion& conversion) {
    ApplyToneAdjust(picture, conversion.tones);
    // A picture of the frame's size goes in as it is, without a copy.
    if (picture.nWidth != sizeFrame.cx || picture.nHeight != sizeFrame.cy)
        picture = PlacePicture(picture, sizeFrame, conversion.placement);
    return GreyToMono(picture, conversion.method, conversion.nLevel);
}

std::vector<BYTE> CSteadyConversion::Convert(CGreyPicture picture) {
    ApplyToneAdjust(picture, m_conversion.tones);
    if (picture.nWidth != m_sizeFrame.cx || picture.nHeight != m_sizeFrame.cy)
        picture = PlacePicture(picture, m_sizeFrame, m_conversion.placement);
    const auto nStride = static_cast<std::size_t>(MonoStride(picture.nWidth));
    std::vector<BYTE> bits(nStride * static_cast<std::size_t>(std::max(picture.nHeight, 0)), 0xFF);
    if (picture.nWidth <= 0 || picture.nHeight <= 0)
        return bits;
    const bool bSteady = m_nSteady > 0 && !m_prevBits.empty() &&
                         m_prevGrey.nWidth == picture.nWidth &&
                         m_prevGrey.nHeight == picture.nHeight;
    if (!bSteady || m_conversion.method == DitherMethod::Ordered) {
        ::Convert(picture, m_conversion.method, m_conversion.nLevel, bits.data(), nStride,
                  CNoKeep());
    } else if (m_conversion.method == DitherMethod::Threshold) {
        ::Convert(picture, m_conversion.method, m_conversion.nLevel, bits.data(), nStride,
                  CNoKeep());
        // A threshold has no error to carry: pixels that hardly changed take their old bits.
        for (int y = 0; y < picture.nHeight; ++y) {
            for (int x = 0; x < picture.nWidth; ++x) {
                if (std::abs(picture.At(x, y) - m_prevGrey.At(x, y)) >= m_nSteady)
                    continue;
                const std::size_t i = static_cast<std::size_t>(y) * nStride + x / 8;
                const BYTE m = static_cast<BYTE>(0x80u >> (x % 8));
                bits[i] = static_cast<BYTE>((bits[i] & ~m) | (m_prevBits[i] & m));
            }
        }
    } else {
        const auto keep = [&](int x, int y, unsigned& bWhite) {
            if (std::abs(picture.At(x, y) - m_prevGrey.At(x, y)) >= m_nSteady)
                return false;
            bWhite = (m_prevBits[static_cast<std::size_t>(y) * nStride + x / 8] >> (7 - x % 8)) & 1u;
            return true;
        };
        ::Convert(picture, m_conversion.method, m_conversion.nLevel, bits.data(), nStride, keep);
    }
    if (m_nSteady > 0) {
        m_prevGrey = std::move(picture);
        m_prevBits = bits;
    }
    return bits;
}
