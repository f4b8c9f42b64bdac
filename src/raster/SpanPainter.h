#pragma once
// "What to do with a pixel": one painter takes the spans that the rasterisers produce (row y,
// columns x0 … x1 − 1, clipped here) and applies the binary raster mode and the paint, which is
// a solid colour, a dither or a pattern. Monochrome spans are painted a 64-bit word at a time.

#include <algorithm>
#include <array>
#include <cstdint>

#include "raster/CBitmap.h"
#include "raster/CGdiObject.h"
#include "raster/MonoBits.h"

// What a pen or a brush paints on one particular surface, resolved once per drawing call.
struct Paint {
    bool none = true;  // null pen or null brush: nothing
    int rop2 = R2_COPYPEN;
    // Monochrome target: the 8 pattern rows (1 white), each repeated over a word.
    std::array<std::uint64_t, 8> monoRows{};
    // Colour target: pixel values (0x00RRGGBB) of the 0 and 1 bits of the pattern rows.
    bool solid = true;
    std::uint32_t colour0 = 0;
    std::uint32_t colour1 = 0;
    std::array<BYTE, 8> pattern{};

    // A brush on the target, with the surface's text and background colours for pattern
    // brushes (0 bits take the text colour, 1 bits the background colour).
    static Paint OfBrush(const BrushData* brush, bool monoTarget, COLORREF crText, COLORREF crBk,
                         int rop2);
    // A pen's paint: its colour (nearest on monochrome) or, for pens made with a brush, the
    // brush's paint.
    static Paint OfPen(const PenData* pen, bool monoTarget, COLORREF crText, COLORREF crBk,
                       int rop2);
    // One exact colour (nearest of black and white on monochrome).
    static Paint OfColour(COLORREF c, bool monoTarget, int rop2);
};

namespace detail {

// Result of binary raster mode r2 (1 … 16) for pen bits p and destination bits d.
template <class T>
constexpr T ApplyRop2(int r2, T p, T d) {
    switch (r2) {
        case R2_COPYPEN:
            return p;
        case R2_XORPEN:
            return p ^ d;
        default: {
            int table = r2 - 1;  // bit (p << 1 | d) of the table is the result
            T r = 0;
            if (table & 1)
                r |= ~p & ~d;
            if (table & 2)
                r |= ~p & d;
            if (table & 4)
                r |= p & ~d;
            if (table & 8)
                r |= p & d;
            return r;
        }
    }
}

}  // namespace detail

class SpanPainter {
  public:
    SpanPainter(BitmapData& bm, const Paint& paint) : m_bm(bm), m_paint(paint) {}

    void operator()(long long y, long long x0, long long x1) const {
        if (m_paint.none || y < 0 || y >= m_bm.height)
            return;
        x0 = std::max<long long>(x0, 0);
        x1 = std::min<long long>(x1, m_bm.width);
        if (x0 >= x1)
            return;
        if (m_bm.IsMono()) {
            MonoSpan(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1));
        } else {
            ColourSpan(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1));
        }
    }

  private:
    void MonoSpan(int y, int x0, int x1) const {
        BYTE* row = m_bm.MonoRow(y);
        const std::uint64_t p = m_paint.monoRows[static_cast<size_t>(y & 7)];
        const int b1 = (x1 - 1) >> 3;
        for (int b = x0 >> 3; b <= b1; b += 8) {
            const int n = std::min(8, b1 - b + 1);
            const int base = b * 8;
            const std::uint64_t m =
                mono::RangeMask(std::max(x0 - base, 0), std::min(x1 - base, 64));
            std::uint64_t d = mono::Load(row + b, n);
            std::uint64_t r =
                m_paint.rop2 == R2_COPYPEN ? p : detail::ApplyRop2(m_paint.rop2, p, d);
            mono::Store(row + b, n, (d & ~m) | (r & m));
        }
    }

    void ColourSpan(int y, int x0, int x1) const {
        std::uint32_t* row = m_bm.ColourRow(y);
        if (m_paint.solid && m_paint.rop2 == R2_COPYPEN) {
            std::fill(row + x0, row + x1, m_paint.colour0);
            return;
        }
        const BYTE pat = m_paint.pattern[static_cast<size_t>(y & 7)];
        for (int x = x0; x < x1; ++x) {
            std::uint32_t p =
                m_paint.solid || !((pat >> (7 - (x & 7))) & 1) ? m_paint.colour0 : m_paint.colour1;
            row[x] = detail::ApplyRop2(m_paint.rop2, p, row[x]) & 0x00FFFFFFu;
        }
    }

    BitmapData& m_bm;
    const Paint& m_paint;
};
