// FloodFill: a scanline fill over 64-pixel words. The region grows through the four direct
// neighbours of a pixel (not the diagonals), so a one-pixel diagonal line of the boundary
// colour is enough to hold it.

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "raster/CDC.h"
#include "raster/Dither.h"
#include "raster/SpanPainter.h"

namespace {

class FillRegion {
  public:
    FillRegion(const BitmapData& bm, COLORREF boundary)
        : m_bm(bm),
          m_words((bm.width + 63) / 64),
          m_visited(static_cast<size_t>(m_words) * bm.height, 0),
          m_boundaryWhite(dither::NearestBit(boundary)),
          m_boundaryPixel(ColorRefToPixel(boundary & 0x00FFFFFFu)) {}

    // Bits (most significant first) of the pixels 64k … 64k + 63 of row y that still belong to
    // the region: not of the boundary colour, not yet visited, inside the bitmap.
    std::uint64_t Open(int y, int k) const {
        std::uint64_t fillable = 0;
        const int base = k * 64;
        if (m_bm.IsMono()) {
            const int b = k * 8;
            const std::uint64_t bits =
                mono::Load(m_bm.MonoRow(y) + b, std::min(8, m_bm.stride - b));
            fillable = m_boundaryWhite ? ~bits : bits;
        } else {
            const std::uint32_t* row = m_bm.ColourRow(y);
            const int end = std::min(64, m_bm.width - base);
            for (int j = 0; j < end; ++j) {
                if (row[base + j] != m_boundaryPixel)
                    fillable |= 1ull << (63 - j);
            }
        }
        const int valid = std::min(64, m_bm.width - base);
        return fillable & ~Visited(y, k) & mono::RangeMask(0, valid);
    }

    bool IsOpen(int x, int y) const { return (Open(y, x >> 6) >> (63 - (x & 63))) & 1; }

    // The run of open pixels through (x, y), which must be open: first and last column.
    std::pair<int, int> RunThrough(int x, int y) const {
        int k = x >> 6;
        int off = x & 63;
        // Leftwards: the last closed pixel at or before x.
        std::uint64_t closed = ~Open(y, k) & ~(~0ull >> off);
        int left;
        while (true) {
            if (closed != 0) {
                left = k * 64 + (63 - std::countr_zero(closed)) + 1;
                break;
            }
            if (--k < 0) {
                left = 0;
                break;
            }
            closed = ~Open(y, k);
        }
        k = x >> 6;
        closed = ~Open(y, k) & (~0ull >> off);
        int right;
        while (true) {
            if (closed != 0) {
                right = k * 64 + std::countl_zero(closed) - 1;
                break;
            }
            if (++k >= m_words) {
                right = m_bm.width - 1;
                break;
            }
            closed = ~Open(y, k);
        }
        return {left, right};
    }

    void MarkVisited(int y, int x0, int x1) {
        for (int k = x0 >> 6; k <= x1 >> 6; ++k) {
            const int base = k * 64;
            Visited(y, k) |= mono::RangeMask(std::max(x0 - base, 0), std::min(x1 - base + 1, 64));
        }
    }

    // One seed for every run of open pixels of row y within columns x0 … x1.
    template <class Push>
    void SeedRuns(int y, int x0, int x1, Push&& push) const {
        bool continued = false;  // the previous word ended inside a run
        for (int k = x0 >> 6; k <= x1 >> 6; ++k) {
            const int base = k * 64;
            std::uint64_t open =
                Open(y, k) & mono::RangeMask(std::max(x0 - base, 0), std::min(x1 - base + 1, 64));
            const bool endsOpen = (open & 1) != 0;
            if (continued && (open >> 63) != 0) {
                // Same run as the end of the previous word: it has its seed already.
                open &= ~mono::RangeMask(0, std::countl_one(open));
            }
            while (open != 0) {
                const int j = std::countl_zero(open);
                push(base + j, y);
                const int ones = std::countl_one(open << j);
                open &= ~mono::RangeMask(j, j + ones);
            }
            continued = endsOpen;
        }
    }

  private:
    std::uint64_t& Visited(int y, int k) { return m_visited[static_cast<size_t>(y) * m_words + k]; }
    std::uint64_t Visited(int y, int k) const {
        return m_visited[static_cast<size_t>(y) * m_words + k];
    }

    const BitmapData& m_bm;
    int m_words;
    std::vector<std::uint64_t> m_visited;
    bool m_boundaryWhite;
    std::uint32_t m_boundaryPixel;
};

}  // namespace

BOOL CDC::FloodFill(int x, int y, COLORREF crColor) {
    BitmapData& bm = *m_state.bitmap;
    if (x < 0 || y < 0 || x >= bm.width || y >= bm.height)
        return FALSE;
    FillRegion region(bm, crColor);
    if (!region.IsOpen(x, y))
        return FALSE;
    const Paint brush =
        Paint::OfBrush(m_state.brush.get(), bm.IsMono(), m_state.crText, m_state.crBk, R2_COPYPEN);
    SpanPainter painter(bm, brush);
    // Painting as we go is safe: every painted pixel is marked visited first, and only pixels
    // not yet visited are ever tested against the boundary colour.
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        const auto [sx, sy] = seeds.back();
        seeds.pop_back();
        if (!region.IsOpen(sx, sy))
            continue;
        const auto [left, right] = region.RunThrough(sx, sy);
        region.MarkVisited(sy, left, right);
        painter(sy, left, right + 1);
        auto push = [&](int px, int py) { seeds.emplace_back(px, py); };
        if (sy > 0)
            region.SeedRuns(sy - 1, left, right, push);
        if (sy + 1 < bm.height)
            region.SeedRuns(sy + 1, left, right, push);
    }
    return TRUE;
}
