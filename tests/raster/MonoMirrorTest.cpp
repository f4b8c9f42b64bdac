// The word-wise mirror against a pixel-by-pixel one, over widths and rectangles that straddle
// byte and word boundaries.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster/CBitmap.h"
#include "raster/MonoBits.h"
#include "raster/MonoMirror.h"

namespace {

// The dimensions are set before ByteSize is asked for the buffer length. A fixed seed gives the
// same bytes on each run, so a failing case can be repeated.
BitmapData Noise(int w, int h, unsigned seed) {
    BitmapData bm;
    bm.width = w;
    bm.height = h;
    bm.stride = static_cast<int>(MonoStride(w));
    bm.mono.resize(bm.ByteSize());
    std::mt19937 rng(seed);
    for (BYTE& b : bm.mono)
        b = static_cast<BYTE>(rng());  // padding bits too: they must survive
    return bm;
}

// Reads from src and writes to a copy, since a mirror in place would read back pixels it has
// already overwritten. The rectangle must already lie inside the bitmap, as nothing here checks
// it.
BitmapData Reference(const BitmapData& src, const CRect& rc, MirrorAxis axis) {
    BitmapData dst = src;
    for (int y = rc.top; y < rc.bottom; ++y) {
        for (int x = rc.left; x < rc.right; ++x) {
            // The right edge is exclusive, hence the - 1: for columns 3 to 7 (left 3, right 8), x
            // = 3 reads 7 and the middle column 5 reads itself.
            const int sx = axis == MirrorAxis::LeftRight ? rc.left + rc.right - 1 - x : x;
            const int sy = axis == MirrorAxis::TopBottom ? rc.top + rc.bottom - 1 - y : y;
            mono::SetBit(dst.MonoRow(y), x, mono::GetBit(src.MonoRow(sy), sx));
        }
    }
    return dst;
}

}  // namespace

TEST(MonoMirror, MatchesThePixelRuleAcrossByteAndWordBoundaries) {
    const int kWidths[] = {1, 7, 8, 9, 15, 16, 17, 33, 63, 64, 65, 127, 128, 129, 200};
    for (const int w : kWidths) {
        const int h = 5;
        // The whole bitmap, an inner span with odd ends, one column, and a rectangle reaching
        // past the bitmap (clipped).
        const CRect rects[] = {CRect(0, 0, w, h), CRect(w / 3, 1, w - w / 4, 4),
                               CRect(w - 1, 0, w, h), CRect(-5, -2, w + 9, h + 3)};
        for (const CRect& rc : rects) {
            for (const MirrorAxis axis : {MirrorAxis::LeftRight, MirrorAxis::TopBottom}) {
                const BitmapData src = Noise(w, h, static_cast<unsigned>(w * 31 + rc.left));
                // The mirror line is that of the clipped rectangle, not of the one passed in. With
                // w = 8 and the rectangle from -5 to 17, column 0 must swap with 7; the unclipped
                // edges would pair it with 11.
                CRect clipped(std::max(rc.left, 0), std::max(rc.top, 0), std::min(rc.right, w),
                              std::min(rc.bottom, h));
                BitmapData got = src;
                MirrorMonoRect(got, rc, axis);
                // Compares whole buffers, so a changed padding bit or a pixel altered outside the
                // rectangle fails too.
                EXPECT_EQ(got.mono, Reference(src, clipped, axis).mono)
                    << "width " << w << " rect " << rc.left << "," << rc.top << "," << rc.right
                    << "," << rc.bottom
                    << (axis == MirrorAxis::LeftRight ? " left-right" : " top-bottom");
            }
        }
    }
}

TEST(MonoMirror, EmptyOrOutsideRectanglesChangeNothing) {
    const BitmapData src = Noise(20, 4, 7);
    // One rectangle has no width, one lies right of the 20 columns and one above the first row.
    // Clipping the second gives left 30 and right 20, an inverted span that has to count as empty.
    for (const CRect& rc : {CRect(5, 1, 5, 3), CRect(30, 0, 40, 4), CRect(0, -9, 20, -1)}) {
        BitmapData got = src;
        MirrorMonoRect(got, rc, MirrorAxis::LeftRight);
        MirrorMonoRect(got, rc, MirrorAxis::TopBottom);
        EXPECT_EQ(got.mono, src.mono);
    }
}
