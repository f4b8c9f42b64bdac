/*
 * Turns frame counts, switches and marks into a list of layers, then paints the monochrome frames
 * of that list into a colour overlay by ANDing their inks over white. PlanOnionLayers chooses
 * frames and colours, and RenderOnion feeds its plan to RenderOnionImage and, on request, to
 * RenderOnionOverBlack. Both painters take the same source list and skip null or non-monochrome
 * frames, so the plan may name frames that cannot be drawn. ComposeOverOnion comes last and merges
 * the finished pictures with the composed image. Bitmaps hold 1 for white, with the leftmost pixel
 * in the top bit.
 */
#include "view/OnionSkin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "view/CanvasBlit.h"

namespace {

// The neutral value of every AND here. Its top byte is 0, so pixels compared with it must have a
// clear top byte too.
constexpr std::uint32_t kWhitePixel = 0x00FFFFFFu;

// The eight pixels of a byte of one source: its colour where a bit is 0, white where it is 1.
struct SourceTable {
    const BitmapData* pFrame = nullptr;
    alignas(32) std::uint32_t px[256][8];
    // Entry 0 has all eight bits black, so px[0][0] is the plain ink; the row tail and the blit
    // path read it from there.
    void Build(std::uint32_t pxInk) {
        for (unsigned b = 0; b < 256; ++b) {
            for (int i = 0; i < 8; ++i)
                px[b][i] = ((b >> (7 - i)) & 1u) ? kWhitePixel : pxInk;
        }
    }
};

bool Bit(const BYTE* pRow, int x) {
    return ((pRow[x >> 3] >> (7 - (x & 7))) & 1u) != 0;
}

// One row of the overlay from sources of its own size.
void RenderRow(std::uint32_t* pDst, int y, int w, const std::vector<SourceTable>& tables,
               std::vector<const BYTE*>& rows) {
    // The rows vector is only scratch, sized by the caller to match tables and refilled here for
    // each y.
    for (std::size_t s = 0; s < tables.size(); ++s)
        rows[s] = tables[s].pFrame->MonoRow(y);
    int x = 0;
    while (x + 8 <= w) {
        // The 64-pixel test also keeps the eight-byte read inside the row. x is a multiple of 8
        // here, so x >> 3 is exact.
        if (x + 64 <= w) {
            // Eight bytes at once while every source is white there.
            std::uint64_t all = ~std::uint64_t{0};
            // The blocks are only compared with all ones, so byte order does not matter. Without
            // sources the value stays all ones and the row comes out white.
            for (const BYTE* pRow : rows) {
                std::uint64_t block;
                std::memcpy(&block, pRow + (x >> 3), sizeof block);
                all &= block;
            }
            if (all == ~std::uint64_t{0}) {
                std::fill_n(pDst + x, 64, kWhitePixel);
                x += 64;
                continue;
            }
        }
        alignas(32) std::uint32_t px[8];
        std::fill_n(px, 8, kWhitePixel);
        for (std::size_t s = 0; s < rows.size(); ++s) {
            const unsigned b = rows[s][x >> 3];
            // A byte of 0xFF is white throughout and ANDing it would change nothing.
            if (b == 0xFFu)
                continue;
            const std::uint32_t* pTable = tables[s].px[b];
            for (int i = 0; i < 8; ++i)
                px[i] &= pTable[i];
        }
        std::memcpy(pDst + x, px, sizeof px);
        x += 8;
    }
    // The last w % 8 pixels go one at a time, since a whole group of eight would write past the
    // width. For w = 70 these are pixels 64 to 69.
    for (; x < w; ++x) {
        std::uint32_t px = kWhitePixel;
        for (std::size_t s = 0; s < rows.size(); ++s) {
            if (!Bit(rows[s], x))
                px &= tables[s].px[0][0];
        }
        pDst[x] = px;
    }
}

}  // namespace

COLORREF OnionTint(double dStrength, OnionRole role) {
    // At strength 0.5, t is 128 and t2 wraps to 0, so the previous tint is RGB(0, 0, 128).
    const int t = 256 - static_cast<int>(std::floor(256.0 * dStrength));
    const int t2 = (2 * t) % 256;
    switch (role) {
        case OnionRole::Previous:
            return RGB(t2, t2, t);
        case OnionRole::Next:
            return RGB(t, t2, t2);
        case OnionRole::Fixed:
            break;
    }
    return RGB(t2, t, t2);
}

// A colour set in the options is returned as it is; the strength then has no influence on it.
COLORREF OnionColour(const COnionOptions& options, double dStrength, OnionRole role) {
    const std::optional<COLORREF>& cr = role == OnionRole::Previous ? options.crPrev
                                        : role == OnionRole::Next   ? options.crNext
                                                                    : options.crFixed;
    return cr.value_or(OnionTint(dStrength, role));
}

// Distances beyond nOfSide count as nOfSide, so a colour never lifts fully to white. Integer
// division rounds down: channel 154 with three frames gives 154, then 154 + 101 / 3 = 187, then
// 154 + 202 / 3 = 221.
COLORREF FadeOnionColour(COLORREF cr, int nDistance, int nOfSide) {
    if (nOfSide <= 1 || nDistance <= 1)
        return cr;
    const int d = std::min(nDistance, nOfSide) - 1;
    const auto lift = [&](int c) { return c + (255 - c) * d / nOfSide; };
    return RGB(lift(GetRValue(cr)), lift(GetGValue(cr)), lift(GetBValue(cr)));
}

std::vector<COnionLayer> PlanOnionLayers(const COnionScope& scope, const COnionOptions& options,
                                         double dStrength) {
    std::vector<COnionLayer> layers;
    const int n = scope.nFrames;
    const int c = scope.nCurrent;
    if (n <= 0 || c < 0 || c >= n)
        return layers;
    const int p = scope.bPrevOn ? std::max(0, scope.nPrevCount) : 0;
    const int q = scope.bNextOn ? std::max(0, scope.nNextCount) : 0;
    // Without the loop a side stops at the first or last frame; with it, at n − 1, so that it
    // never comes round to the current frame.
    const int kPrev = std::min(p, options.bLoop ? n - 1 : c);
    const int kNext = std::min(q, options.bLoop ? n - 1 : n - 1 - c);
    // A list shorter than the animation is allowed: frames past its end count as not fixed.
    const auto fixed = [&](int i) {
        return static_cast<std::size_t>(i) < scope.fixed.size() &&
               scope.fixed[static_cast<std::size_t>(i)] != 0;
    };
    // With the loop, a frame both sides reach stays with the nearer side: the previous side
    // keeps distances up to dPrevMax, the next side up to dNextMax.
    int dPrevMax = kPrev;
    int dNextMax = kNext;
    // The sides overlap once their counts sum to n, as only n − 1 other frames exist. With n = 6
    // and both counts 5, previous keeps distances 1 to 3 and next 1 to 2, the tie at 3 going to
    // previous. With a next count of 1, previous extends to 4, since next cannot reach those
    // frames.
    if (options.bLoop && kPrev + kNext >= n) {
        // Frame at previous distance d has next distance n − d.
        dPrevMax = std::min(kPrev, std::max(n / 2, n - kNext - 1));
        dNextMax = std::min(kNext, n - 1 - dPrevMax);
    }
    std::vector<char> shown(static_cast<std::size_t>(n), 0);
    const auto side = [&](OnionRole role, int kSide, int nStep) {
        const COLORREF cr = OnionColour(options, dStrength, role);
        const COLORREF crFixed = OnionColour(options, dStrength, OnionRole::Fixed);
        for (int d = 1; d <= kSide; ++d) {
            // The remainder of a negative number is negative in C++, hence the added n: from frame
            // 0 of 5, one step back is −1, then 4.
            const int i = ((c + nStep * d) % n + n) % n;
            shown[static_cast<std::size_t>(i)] = 1;
            if (fixed(i)) {
                layers.push_back({i, OnionRole::Fixed, d, crFixed});
            } else {
                // kSide is the count left after clamping and overlap, so the fade spreads over the
                // frames really shown. A fixed frame still takes up its step.
                layers.push_back({i, role, d, options.bFade ? FadeOnionColour(cr, d, kSide) : cr});
            }
        }
    };
    side(OnionRole::Previous, dPrevMax, -1);
    side(OnionRole::Next, dNextMax, +1);
    // Fixed frames outside both sides. The current frame is skipped even when marked, as it is not
    // its own neighbour.
    if (!scope.fixed.empty()) {
        const COLORREF crFixed = OnionColour(options, dStrength, OnionRole::Fixed);
        for (int i = 0; i < n; ++i) {
            if (i != c && fixed(i) && !shown[static_cast<std::size_t>(i)])
                layers.push_back({i, OnionRole::Fixed, 0, crFixed});
        }
    }
    return layers;
}

void RenderOnionImage(BitmapData& overlay, std::span<const COnionSource> sources) {
    if (overlay.IsMono())
        return;
    const int w = overlay.width;
    const int h = overlay.height;
    std::vector<SourceTable> tables;
    // Each table takes 8 KB, so reserving keeps them from being moved as the vector grows.
    tables.reserve(sources.size());
    bool bSameSize = true;
    for (const COnionSource& s : sources) {
        if (s.pFrame == nullptr || !s.pFrame->IsMono())
            continue;
        // Only sources that will be drawn count here; a skipped one cannot force the slower path.
        bSameSize = bSameSize && s.pFrame->width == w && s.pFrame->height == h;
        tables.emplace_back();
        tables.back().pFrame = s.pFrame;
        tables.back().Build(ColorRefToPixel(s.cr));
    }
    const CRect rcAll(0, 0, w, h);
    if (!bSameSize) {
        // Frames of another size reach only as far as they go: a copy at a time.
        FillColour(overlay, rcAll, RGB(255, 255, 255));
        // White is the neutral colour of the AND, so the order of the sources does not affect the
        // result.
        for (const SourceTable& t : tables)
            BlitMonoToColour(overlay, *t.pFrame, rcAll, PixelToColorRef(t.px[0][0]),
                             RGB(255, 255, 255), BlitOp::And);
        return;
    }
    std::vector<const BYTE*> rows(tables.size());
    for (int y = 0; y < h; ++y)
        RenderRow(overlay.ColourRow(y), y, w, tables, rows);
}

std::vector<COnionLayer> RenderOnion(BitmapData& overlay, BitmapData* pOverBlack,
                                     std::span<const BitmapData* const> frames,
                                     const COnionScope& scope, const COnionOptions& options,
                                     double dStrength) {
    std::vector<COnionLayer> layers = PlanOnionLayers(scope, options, dStrength);
    std::vector<COnionSource> sources;
    sources.reserve(layers.size());
    for (const COnionLayer& layer : layers) {
        // A planned frame without an entry in frames is not drawn, yet stays in the returned plan.
        if (static_cast<std::size_t>(layer.nFrame) < frames.size())
            sources.push_back({frames[static_cast<std::size_t>(layer.nFrame)], layer.cr});
    }
    RenderOnionImage(overlay, sources);
    // A negative current frame becomes a huge unsigned value and fails the bounds test below. When
    // the condition fails, *pOverBlack keeps its old content.
    const std::size_t nCurrent = static_cast<std::size_t>(scope.nCurrent);
    if (options.bOnBlack && pOverBlack != nullptr && nCurrent < frames.size() &&
        frames[nCurrent] != nullptr)
        RenderOnionOverBlack(*pOverBlack, *frames[nCurrent], sources);
    return layers;
}

// The per-pixel statement of the rule that LineRow applies to whole bytes; the two must be changed
// together.
bool IsOnionLineOverBlack(const BitmapData& current, const BitmapData& neighbour, int x, int y) {
    const auto white = [](const BitmapData& b, int px, int py) {
        return px < 0 || py < 0 || px >= b.width || py >= b.height || Bit(b.MonoRow(py), px);
    };
    if (white(current, x, y) || white(neighbour, x, y))
        return false;
    const int dx[4] = {-1, 1, 0, 0};
    const int dy[4] = {0, 0, -1, 1};
    for (int k = 0; k < 4; ++k) {
        const int qx = x + dx[k];
        const int qy = y + dy[k];
        if (white(neighbour, qx, qy) && !white(current, qx, qy))
            return true;
    }
    return false;
}

namespace {

// The line bits of one row (1: a line over black, MSB the leftmost pixel), from the rows of the
// neighbour n and the current frame c above, at and below y, a byte at a time: w = n & ~c marks
// "white in the neighbour, black in the current frame", and a line is a pixel black in both
// with w beside it.
void LineRow(const BitmapData& c, const BitmapData& n, int y, std::vector<BYTE>& wAbove,
             std::vector<BYTE>& wHere, std::vector<BYTE>& wBelow, BYTE* pOut) {
    const int nBytes = (c.width + 7) / 8;
    const auto wRow = [&](int yy, std::vector<BYTE>& w) {
        if (yy < 0 || yy >= c.height) {
            std::fill(w.begin(), w.end(), BYTE{0});
            return;
        }
        const BYTE* pN = n.MonoRow(yy);
        const BYTE* pC = c.MonoRow(yy);
        for (int j = 0; j < nBytes; ++j)
            w[static_cast<std::size_t>(j)] = static_cast<BYTE>(pN[j] & ~pC[j]);
        // Pixels past the width are outside: white in both, so never w.
        if (const int nTail = c.width & 7; nTail != 0)
            w[static_cast<std::size_t>(nBytes - 1)] &= static_cast<BYTE>(0xFF00u >> nTail);
    };
    // The first row fills all three buffers; later rows need only the one below.
    if (y == 0) {
        wRow(-1, wAbove);
        wRow(0, wHere);
    }
    wRow(y + 1, wBelow);
    const BYTE* pN = n.MonoRow(y);
    const BYTE* pC = c.MonoRow(y);
    for (int j = 0; j < nBytes; ++j) {
        const unsigned w = wHere[static_cast<std::size_t>(j)];
        const unsigned wLeft = j > 0 ? wHere[static_cast<std::size_t>(j - 1)] : 0u;
        const unsigned wRight = j + 1 < nBytes ? wHere[static_cast<std::size_t>(j + 1)] : 0u;
        // A right shift brings each pixel's left neighbour into its place, a left shift its right
        // one, and the adjoining bytes supply the bit across the border. For w = 0x10 (pixel 3)
        // the result is 0x28, pixels 2 and 4.
        const unsigned beside =
            ((w >> 1) | (wLeft << 7) | (w << 1) | (wRight >> 7) |
             wAbove[static_cast<std::size_t>(j)] | wBelow[static_cast<std::size_t>(j)]) &
            0xFFu;
        const unsigned blackBoth = ~(pN[j] | pC[j]) & 0xFFu;
        pOut[j] = static_cast<BYTE>(beside & blackBoth);
    }
    // Padding bits may read as black in both frames, so they are cleared: with 3 pixels in the
    // last byte the mask is 0xE0.
    if (const int nTail = c.width & 7; nTail != 0)
        pOut[nBytes - 1] &= static_cast<BYTE>(0xFF00u >> nTail);
    // The current row becomes the one above and the row below becomes the current; the old upper
    // buffer is left to be overwritten.
    std::swap(wAbove, wHere);
    std::swap(wHere, wBelow);
}

}  // namespace

void RenderOnionOverBlack(BitmapData& overBlack, const BitmapData& current,
                          std::span<const COnionSource> sources) {
    if (overBlack.IsMono() || !current.IsMono())
        return;
    const int w = std::min(overBlack.width, current.width);
    const int h = std::min(overBlack.height, current.height);
    FillColour(overBlack, CRect(0, 0, overBlack.width, overBlack.height), RGB(255, 255, 255));
    struct Line {
        const BitmapData* pFrame;
        std::uint32_t px;
        std::vector<BYTE> above, here, below, out;
    };
    const std::size_t nBytes = static_cast<std::size_t>((current.width + 7) / 8);
    std::vector<Line> lines;
    for (const COnionSource& s : sources) {
        if (s.pFrame == nullptr || !s.pFrame->IsMono() || s.pFrame->width != current.width ||
            s.pFrame->height != current.height)
            continue;
        // OnionOverBlack yields at most 0x9F in a channel and ANDing only lowers it, so a line
        // pixel can never equal kWhitePixel. ComposeOverOnion relies on this.
        lines.push_back({s.pFrame, OnionOverBlack(ColorRefToPixel(s.cr)), std::vector<BYTE>(nBytes),
                         std::vector<BYTE>(nBytes), std::vector<BYTE>(nBytes),
                         std::vector<BYTE>(nBytes)});
    }
    // Rows go in ascending order without a skip, as LineRow requires.
    for (int y = 0; y < h; ++y) {
        for (Line& l : lines)
            LineRow(current, *l.pFrame, y, l.above, l.here, l.below, l.out.data());
        std::uint32_t* pDst = overBlack.ColourRow(y);
        for (int j = 0; j * 8 < w; ++j) {
            for (const Line& l : lines) {
                const unsigned b = l.out[static_cast<std::size_t>(j)];
                if (b == 0)
                    continue;
                // The second bound matters where overBlack is narrower than the current frame.
                for (int i = 0; i < 8 && j * 8 + i < w; ++i) {
                    if ((b >> (7 - i)) & 1u)
                        pDst[j * 8 + i] &= l.px;
                }
            }
        }
    }
}

void ComposeOverOnion(BitmapData& dst, const BitmapData& compose, const BitmapData& overlay,
                      const BitmapData* pOverBlack, const CRect& rc) {
    if (pOverBlack == nullptr || pOverBlack->IsMono()) {
        AndColours(dst, compose, overlay, rc);
        return;
    }
    CRect r;
    // Clipping to the smallest of the four pictures keeps all row pointers below within their
    // images.
    const CRect rcAll(0, 0, std::min({dst.width, compose.width, overlay.width, pOverBlack->width}),
                      std::min({dst.height, compose.height, overlay.height, pOverBlack->height}));
    if (dst.IsMono() || compose.IsMono() || overlay.IsMono() || !r.IntersectRect(rc, rcAll))
        return;
    const std::size_t n = static_cast<std::size_t>(r.Width());
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* pDst = dst.ColourRow(y) + r.left;
        const std::uint32_t* pA = compose.ColourRow(y) + r.left;
        const std::uint32_t* pB = overlay.ColourRow(y) + r.left;
        const std::uint32_t* pG = pOverBlack->ColourRow(y) + r.left;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t a = pA[i];
            // Where the composed pixel is black without a line, the AND gives black again; where
            // it is white, the overlay shows unchanged.
            pDst[i] = a == 0 && pG[i] != kWhitePixel ? pG[i] : (a & pB[i]);
        }
    }
}
