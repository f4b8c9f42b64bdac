/*
 * Works on packed 1-bit rows, leftmost pixel in the highest bit. GetChangedRect finds the box
 * around the differing pixels of two frames; CopyFrameRect cuts such a box out as packed bits, and
 * GetRectIndices expands it to one byte a pixel. Those two take rect as it is, so it must lie
 * inside the frame.
 */
#include "document/gif/GifFrameDiff.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// The row's bytes that hold pixels; the last one masked to its pixels.
struct RowShape {
    std::size_t nFull;  // bytes whose 8 bits are all pixels
    BYTE nTailMask;     // pixels of the byte after them, 0 when there is none
};

// Width 10 gives 1 full byte and the mask 0xC0; width 16 gives 2 and a mask of 0.
RowShape ShapeOf(int w) {
    const int nTail = w % 8;
    return {static_cast<std::size_t>(w / 8),
            static_cast<BYTE>(nTail ? (0xFF << (8 - nTail)) & 0xFF : 0)};
}

inline int Pixel(const BYTE* pRow, int x) {
    return (pRow[x >> 3] >> (7 - (x & 7))) & 1;
}

}  // namespace

CRect GetChangedRect(const BYTE* pA, const BYTE* pB, CSize size) {
    if (size.cx <= 0 || size.cy <= 0) {
        return {};
    }
    const std::size_t nStride = static_cast<std::size_t>(MonoStride(size.cx));
    const RowShape shape = ShapeOf(size.cx);
    const std::size_t nBytes = shape.nFull + (shape.nTailMask ? 1 : 0);
    // Differing bytes as a mask per byte column: leftmost and rightmost seen so far.
    std::size_t nLeftByte = nBytes, nRightByte = 0;
    // Differences gathered within those two byte columns, from which the exact pixel edges are
    // read at the end.
    BYTE nLeftBits = 0, nRightBits = 0;
    int nTop = -1, nBottom = -1;
    for (int y = 0; y < size.cy; ++y) {
        const BYTE* a = pA + static_cast<std::size_t>(y) * nStride;
        const BYTE* b = pB + static_cast<std::size_t>(y) * nStride;
        const BYTE nTail =
            shape.nTailMask ? static_cast<BYTE>((a[shape.nFull] ^ b[shape.nFull]) & shape.nTailMask)
                            : BYTE{0};
        // memcmp covers the full bytes only; the partial byte is compared through its mask, so
        // padding can't make a row count as changed.
        if (nTail == 0 && std::memcmp(a, b, shape.nFull) == 0) {
            continue;
        }
        if (nTop < 0) {
            nTop = y;
        }
        nBottom = y;
        auto diff = [&](std::size_t i) {
            return i == shape.nFull ? nTail : static_cast<BYTE>(a[i] ^ b[i]);
        };
        // Only bytes left of the leftmost difference so far can move it.
        for (std::size_t i = 0; i < nBytes && i <= nLeftByte; ++i) {
            if (const BYTE d = diff(i)) {
                if (i < nLeftByte) {
                    nLeftByte = i;
                    nLeftBits = d;
                } else {
                    // A later row may reach further left inside the same byte: 0x10 merged with
                    // 0x40 gives 0x50, moving the edge from pixel 3 to pixel 1.
                    nLeftBits |= d;
                }
                break;
            }
        }
        for (std::size_t i = nBytes; i-- > 0 && i >= nRightByte;) {
            if (const BYTE d = diff(i)) {
                // Column 0 is both the start value and a real column; empty nRightBits tells that
                // nothing is recorded yet.
                if (i > nRightByte || nRightBits == 0) {
                    nRightByte = i;
                    nRightBits = d;
                } else {
                    nRightBits |= d;
                }
                break;
            }
        }
    }
    if (nTop < 0) {
        return {};
    }
    // Both masks are nonzero here, since some row differed. The right edge is exclusive: 0x50 in
    // byte 2 gives left 16 + 1 = 17 and right 16 + 8 - 4 = 20.
    const int nLeft = static_cast<int>(nLeftByte * 8) + std::countl_zero(nLeftBits);
    const int nRight = static_cast<int>(nRightByte * 8) + 8 - std::countr_zero(nRightBits);
    return {nLeft, nTop, nRight, nBottom + 1};
}

void CopyFrameRect(const BYTE* pBits, CSize size, const CRect& rect, std::vector<BYTE>& out) {
    const std::size_t nSrcStride = static_cast<std::size_t>(MonoStride(size.cx));
    const std::size_t nStride = static_cast<std::size_t>(MonoStride(rect.Width()));
    // Stride bytes past nBytes keep this white fill. Bits after the last pixel in the final copied
    // byte come from the source.
    out.assign(nStride * static_cast<std::size_t>(rect.Height()), 0xFF);
    const std::size_t nFirst = static_cast<std::size_t>(rect.left) >> 3;
    const int nShift = rect.left & 7;
    const std::size_t nBytes = static_cast<std::size_t>((rect.Width() + 7) / 8);
    for (int y = 0; y < rect.Height(); ++y) {
        const BYTE* src = pBits + static_cast<std::size_t>(rect.top + y) * nSrcStride + nFirst;
        const std::size_t nAvail = nSrcStride - nFirst;  // readable bytes from src on
        BYTE* dst = out.data() + static_cast<std::size_t>(y) * nStride;
        if (nShift == 0) {
            std::memcpy(dst, src, nBytes);
            continue;
        }
        for (std::size_t i = 0; i < nBytes; ++i) {
            const unsigned hi = src[i];
            // With rect.left 3, each output byte is the low 5 bits of one source byte and the top
            // 3 of the next. At the end of the row ones stand in, so the next row is not read.
            const unsigned lo = i + 1 < nAvail ? src[i + 1] : 0xFFu;
            dst[i] = static_cast<BYTE>((hi << nShift) | (lo >> (8 - nShift)));
        }
    }
}

// pPrev is read for each pixel and must not be null; images without a previous frame are not
// passed here.
void GetRectIndices(const BYTE* pBits, const BYTE* pPrev, CSize size, const CRect& rect,
                    std::vector<BYTE>& out) {
    const std::size_t nStride = static_cast<std::size_t>(MonoStride(size.cx));
    out.resize(static_cast<std::size_t>(rect.Width()) * static_cast<std::size_t>(rect.Height()));
    BYTE* dst = out.data();
    for (int y = rect.top; y < rect.bottom; ++y) {
        const BYTE* cur = pBits + static_cast<std::size_t>(y) * nStride;
        const BYTE* prev = pPrev + static_cast<std::size_t>(y) * nStride;
        for (int x = rect.left; x < rect.right; ++x) {
            // Bit 0 stays the colour: changed pixels give 0 or 1, unchanged ones 4 or 5.
            const int v = Pixel(cur, x);
            *dst++ = static_cast<BYTE>(v | (v == Pixel(prev, x) ? kGifUnchangedPixel : 0));
        }
    }
}
