/*
 * Works directly on the pixels of bitmaps in memory: expands one-bit pictures into two colours,
 * and copies, ANDs, magnifies, fills or darkens 32-bit ones. The blits use the same coordinates in
 * source and destination, cut the rectangle to what the bitmaps share, and do nothing when a
 * bitmap has the wrong depth. Under AND a white source pixel leaves the destination as it is and a
 * black one makes it black, so pictures can be laid over each other in any order. Nothing is kept
 * between calls.
 */
#include "view/CanvasBlit.h"

#include <algorithm>
#include <cstring>

namespace {

// rc cut to the pixels both bitmaps hold; false when nothing is left.
bool Clip(const BitmapData& a, const BitmapData& b, const CRect& rc, CRect* pOut) {
    const CRect rcBoth(0, 0, std::min(a.width, b.width), std::min(a.height, b.height));
    return pOut->IntersectRect(rc, rcBoth);
}

// The operation is a template parameter, so the choice is made at compile time and costs no branch
// for each pixel.
template <BlitOp kOp>
inline void Put(std::uint32_t* p, std::uint32_t px) {
    if constexpr (kOp == BlitOp::Copy) {
        *p = px;
    } else {
        *p &= px;
    }
}

// The eight pixels of every byte value, so that a mixed byte costs one table row.
struct ByteTable {
    alignas(32) std::uint32_t px[256][8];
    void Build(std::uint32_t px0, std::uint32_t px1) {
        // Bit 7 is the leftmost pixel: byte 0x80 gives px1 followed by seven times px0.
        for (unsigned b = 0; b < 256; ++b) {
            for (int i = 0; i < 8; ++i)
                px[b][i] = ((b >> (7 - i)) & 1u) ? px1 : px0;
        }
    }
};

// Paints the pixels x0 up to but not including x1, with the same x in both rows. pTable may be
// null; mixed bytes are then worked out bit by bit, with the same result.
template <BlitOp kOp>
void MonoRow(std::uint32_t* pDst, const BYTE* pSrc, int x0, int x1, std::uint32_t px0,
             std::uint32_t px1, const ByteTable* pTable) {
    const std::uint32_t diff = px0 ^ px1;
    // ANDing the colour of a set bit changes nothing when that colour is white.
    const bool bSkipOnes = kOp == BlitOp::And && px1 == 0x00FFFFFFu;
    int x = x0;
    // Single pixels up to a byte boundary.
    for (; x < x1 && (x & 7) != 0; ++x) {
        const std::uint32_t bit = (pSrc[x >> 3] >> (7 - (x & 7))) & 1u;
        // Selects a colour without a branch: for bit 1, 0 − bit is all ones and px0 ^ diff gives
        // px1; for bit 0 the mask is zero and px0 remains.
        Put<kOp>(pDst + x, px0 ^ (diff & (0u - bit)));
    }
    // Whole bytes; eight of them at once while they are all white.
    while (x + 8 <= x1) {
        // x is a multiple of 8 here, so the eight bytes read belong wholly to the span. memcpy
        // allows the read at an address not aligned for 64 bits. A block with any black pixel
        // falls through and advances one byte only, after which the test is tried again.
        if (x + 64 <= x1) {
            std::uint64_t block;
            std::memcpy(&block, pSrc + (x >> 3), sizeof block);
            if (block == ~std::uint64_t{0}) {
                if (!bSkipOnes) {
                    for (int i = 0; i < 64; ++i)
                        Put<kOp>(pDst + x + i, px1);
                }
                x += 64;
                continue;
            }
        }
        const unsigned b = pSrc[x >> 3];
        if (b == 0xFFu) {
            if (!bSkipOnes) {
                for (int i = 0; i < 8; ++i)
                    Put<kOp>(pDst + x + i, px1);
            }
        } else if (pTable != nullptr) {
            const std::uint32_t* pRow = pTable->px[b];
            for (int i = 0; i < 8; ++i)
                Put<kOp>(pDst + x + i, pRow[i]);
        } else {
            for (int i = 0; i < 8; ++i) {
                const std::uint32_t bit = (b >> (7 - i)) & 1u;
                Put<kOp>(pDst + x + i, px0 ^ (diff & (0u - bit)));
            }
        }
        x += 8;
    }
    // Fewer than eight pixels are left. A span inside one byte, such as 3 to 6, never gets here
    // with work to do: the first loop has already reached x1.
    for (; x < x1; ++x) {
        const std::uint32_t bit = (pSrc[x >> 3] >> (7 - (x & 7))) & 1u;
        Put<kOp>(pDst + x, px0 ^ (diff & (0u - bit)));
    }
}

}  // namespace

void BlitMonoToColour(BitmapData& dst, const BitmapData& src, const CRect& rc, COLORREF crZero,
                      COLORREF crOne, BlitOp op) {
    CRect r;
    if (dst.IsMono() || !src.IsMono() || !Clip(dst, src, rc, &r))
        return;
    const std::uint32_t px0 = ColorRefToPixel(crZero);
    const std::uint32_t px1 = ColorRefToPixel(crOne);
    // The table pays for itself only over larger areas (building it touches 8 KiB).
    ByteTable table;
    const ByteTable* pTable = nullptr;
    // The product is taken in 64 bits so that large areas cannot overflow. An area of 128 × 128 is
    // just enough for the table.
    if (static_cast<long long>(r.Width()) * r.Height() >= 16384) {
        table.Build(px0, px1);
        pTable = &table;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        if (op == BlitOp::Copy) {
            MonoRow<BlitOp::Copy>(dst.ColourRow(y), src.MonoRow(y), r.left, r.right, px0, px1,
                                  pTable);
        } else {
            MonoRow<BlitOp::And>(dst.ColourRow(y), src.MonoRow(y), r.left, r.right, px0, px1,
                                 pTable);
        }
    }
}

void BlitColour(BitmapData& dst, const BitmapData& src, const CRect& rc, BlitOp op) {
    CRect r;
    if (dst.IsMono() || src.IsMono() || !Clip(dst, src, rc, &r))
        return;
    const std::size_t n = static_cast<std::size_t>(r.Width());
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* pDst = dst.ColourRow(y) + r.left;
        const std::uint32_t* pSrc = src.ColourRow(y) + r.left;
        if (op == BlitOp::Copy) {
            std::memcpy(pDst, pSrc, n * sizeof *pDst);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                pDst[i] &= pSrc[i];
        }
    }
}

// xFrom and yFrom count magnified pixels, and nDestPitch counts pixels, not bytes. Destination
// pixels beyond the magnified picture are left untouched.
void MagnifyColour(const BitmapData& src, int nZoom, int xFrom, int yFrom, int cx, int cy,
                   std::uint32_t* pDest, std::size_t nDestPitch) {
    if (src.IsMono() || pDest == nullptr || nZoom < 1 || xFrom < 0 || yFrom < 0)
        return;
    const long long nWide = static_cast<long long>(src.width) * nZoom;
    const long long nHigh = static_cast<long long>(src.height) * nZoom;
    const int w = static_cast<int>(std::clamp<long long>(nWide - xFrom, 0, cx));
    const int h = static_cast<int>(std::clamp<long long>(nHigh - yFrom, 0, cy));
    for (int y = 0; y < h; ++y) {
        std::uint32_t* pOut = pDest + static_cast<std::size_t>(y) * nDestPitch;
        const int ySrc = (yFrom + y) / nZoom;
        // The rows of one block are alike: all but its first are copies.
        if (y > 0 && (yFrom + y - 1) / nZoom == ySrc) {
            std::memcpy(pOut, pOut - nDestPitch, static_cast<std::size_t>(w) * sizeof *pOut);
            continue;
        }
        const std::uint32_t* pRow = src.ColourRow(ySrc);
        if (nZoom == 1) {
            std::memcpy(pOut, pRow + xFrom, static_cast<std::size_t>(w) * sizeof *pOut);
            continue;
        }
        int x = 0;
        // With nZoom 4, xFrom 6 and w 11, source pixel 1 fills the 2 pixels left of its block,
        // pixels 2 and 3 fill 4 each, and pixel 4 fills the last one.
        int xSrc = xFrom / nZoom;
        // The first block may be cut by the left edge.
        for (int n = std::min(w, nZoom - xFrom % nZoom); x < n; ++x)
            pOut[x] = pRow[xSrc];
        for (++xSrc; x + nZoom <= w; ++xSrc, x += nZoom)
            std::fill_n(pOut + x, nZoom, pRow[xSrc]);
        for (; x < w; ++x)
            pOut[x] = pRow[xSrc];
    }
}

// The area is cut to all three bitmaps. Each result depends only on the two pixels at its own
// place, so dst may also be a or b.
void AndColours(BitmapData& dst, const BitmapData& a, const BitmapData& b, const CRect& rc) {
    CRect r;
    if (dst.IsMono() || a.IsMono() || b.IsMono() || !Clip(dst, a, rc, &r) ||
        !r.IntersectRect(r, CRect(0, 0, b.width, b.height))) {
        return;
    }
    const std::size_t n = static_cast<std::size_t>(r.Width());
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* pDst = dst.ColourRow(y) + r.left;
        const std::uint32_t* pA = a.ColourRow(y) + r.left;
        const std::uint32_t* pB = b.ColourRow(y) + r.left;
        for (std::size_t i = 0; i < n; ++i)
            pDst[i] = pA[i] & pB[i];
    }
}

void FillColour(BitmapData& dst, const CRect& rc, COLORREF cr) {
    CRect r;
    if (dst.IsMono() || !r.IntersectRect(rc, CRect(0, 0, dst.width, dst.height)))
        return;
    const std::uint32_t px = ColorRefToPixel(cr);
    for (int y = r.top; y < r.bottom; ++y) {
        std::fill_n(dst.ColourRow(y) + r.left, r.Width(), px);
    }
}

namespace {

// c × g / 255, rounded, for c and g of 0 … 255.
inline std::uint32_t MulLevel(std::uint32_t c, std::uint32_t g) {
    // Divides by 255 using shifts only. For c = 200 and g = 128, t is 25728; adding t >> 8 = 100
    // and shifting gives 100, the rounded value of 100.39.
    const std::uint32_t t = c * g + 128u;
    return (t + (t >> 8)) >> 8;
}

}  // namespace

void MultiplyGrey(BitmapData& dst, const CGreyPicture& grey, const CRect& rc) {
    CRect r;
    if (dst.IsMono() ||
        !r.IntersectRect(rc, CRect(0, 0, std::min(dst.width, grey.nWidth),
                                   std::min(dst.height, grey.nHeight)))) {
        return;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* pDst = dst.ColourRow(y);
        const BYTE* pGrey = grey.Row(y);
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t g = pGrey[x];
            const std::uint32_t px = pDst[x];
            // White paper takes the grey as it is; black lines and white greys change nothing.
            if (px == 0x00FFFFFFu) {
                // The multiplication repeats g in all three colour bytes: 0x80 becomes 0x808080.
                pDst[x] = g * 0x010101u;
            } else if (g != 255u && px != 0u) {
                pDst[x] = (MulLevel((px >> 16) & 0xFFu, g) << 16) |
                          (MulLevel((px >> 8) & 0xFFu, g) << 8) | MulLevel(px & 0xFFu, g);
            }
        }
    }
}

void CopyMono(BitmapData& dst, const BitmapData& src) {
    if (!dst.IsMono() || !src.IsMono())
        return;
    if (dst.width == src.width && dst.height == src.height) {
        std::memcpy(dst.mono.data(), src.mono.data(), dst.ByteSize());
        return;
    }
    const int cy = std::min(dst.height, src.height);
    // Differing sizes are aligned at the top left and copied by whole bytes of the shorter stride;
    // rows and bytes of dst beyond that keep their content.
    const std::size_t n = static_cast<std::size_t>(std::min(dst.stride, src.stride));
    for (int y = 0; y < cy; ++y)
        std::memcpy(dst.MonoRow(y), src.MonoRow(y), n);
}

// Fills whole rows, padding bits included; a colour bitmap is left alone.
void FillMonoWhite(BitmapData& dst) {
    if (dst.IsMono())
        std::fill(dst.mono.begin(), dst.mono.end(), BYTE{0xFF});
}
