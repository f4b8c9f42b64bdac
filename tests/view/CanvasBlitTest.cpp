// The canvas copies against a pixel-by-pixel reference, over widths that straddle byte and
// word boundaries and rectangles that start and end inside bytes.

#include <gtest/gtest.h>

#include <random>

#include "view/CanvasBlit.h"

namespace {

// Black is a clear bit and white a set one. The loop only sets bits, so it relies on the new
// bitmap starting out all zero. The draw is 0 to 99 and compared with less-than, so 0 percent
// gives an all-black picture and 100 percent an all-white one, with no stray pixels.
CBitmap MakeMono(int w, int h, std::mt19937& rng, int nWhitePercent) {
    CBitmap bm;
    bm.CreateBitmap(w, h, 1, 1, nullptr);
    BitmapData& d = *bm.Data();
    std::uniform_int_distribution<int> pct(0, 99);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (pct(rng) < nWhitePercent)
                d.MonoRow(y)[x >> 3] |= static_cast<BYTE>(0x80u >> (x & 7));
        }
    }
    return bm;
}

// The mask keeps the top byte of each pixel zero. The magnifier test relies on this: its marker
// for unwritten cells has a non-zero top byte, so no picture pixel can be mistaken for it.
CBitmap MakeColour(int w, int h, std::mt19937& rng) {
    CBitmap bm;
    bm.CreateBitmap(w, h, 1, 32, nullptr);
    for (auto& px : bm.Data()->colour)
        px = rng() & 0x00FFFFFFu;
    return bm;
}

// The leftmost pixel is the highest bit of its byte. For x = 10 the byte is 10 >> 3 = 1 and the
// shift is 7 - 2 = 5.
bool Bit(const BitmapData& d, int x, int y) {
    return (d.MonoRow(y)[x >> 3] >> (7 - (x & 7))) & 1;
}

}  // namespace

TEST(CanvasBlit, MonoToColourMatchesThePixelRule) {
    std::mt19937 rng(7);
    for (int w : {1, 7, 8, 9, 15, 16, 17, 33, 64, 65, 130, 200}) {
        // 0 and 100 give rows of one value throughout, 97 gives long white runs broken by a few
        // black pixels, and 50 mixes both in nearly every byte.
        for (int nWhite : {0, 50, 97, 100}) {
            const int h = 3;
            CBitmap mono = MakeMono(w, h, rng, nWhite);
            for (BlitOp op : {BlitOp::Copy, BlitOp::And}) {
                // With And, white leaves the old pixel as it was, while the second colour clears
                // bits under the white pixels too, so both colours are needed to see that crOne is
                // really applied.
                for (COLORREF crOne : {RGB(255, 255, 255), RGB(10, 20, 30)}) {
                    // Both ends move with the width: w = 17 gives columns 5 to 12, w = 200 gives
                    // 66 to 149. Row 0 stays outside, so a write above the rectangle shows up. For
                    // w = 1 the rectangle is still one column wide.
                    const CRect rc(w / 3, 1, w - w / 4, h);
                    CBitmap dst = MakeColour(w, h, rng);
                    // BlitMonoToColour changes the destination in place, so the old pixels are
                    // kept here both for the And result and for the cells outside the rectangle.
                    const std::vector<std::uint32_t> before = dst.Data()->colour;
                    BlitMonoToColour(*dst.Data(), *mono.Data(), rc, RGB(154, 154, 205), crOne, op);
                    for (int y = 0; y < h; ++y) {
                        for (int x = 0; x < w; ++x) {
                            const std::uint32_t old = before[static_cast<size_t>(y * w + x)];
                            std::uint32_t want = old;
                            // PtInRect leaves out the right and bottom edges, the same half-open
                            // rule the copy has to follow.
                            if (rc.PtInRect(CPoint(x, y))) {
                                const std::uint32_t px = ColorRefToPixel(
                                    Bit(*mono.Data(), x, y) ? crOne : RGB(154, 154, 205));
                                want = op == BlitOp::Copy ? px : (old & px);
                            }
                            ASSERT_EQ(dst.Data()->ColourRow(y)[x], want)
                                << "w " << w << " white% " << nWhite << " at " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(CanvasBlit, ColourCopiesAndAndsInsideTheRectangleOnly) {
    std::mt19937 rng(3);
    CBitmap a = MakeColour(20, 6, rng);
    CBitmap b = MakeColour(17, 9, rng);  // the copy reaches only as far as both go
    for (BlitOp op : {BlitOp::Copy, BlitOp::And}) {
        // A new destination is made from a for each operation. The And pass therefore starts from
        // a's pixels, not from the result of the Copy pass, and a itself stays unchanged as the
        // reference.
        CBitmap dst;
        dst.CreateBitmap(20, 6, 1, 32, a.Data()->colour.data());
        BlitColour(*dst.Data(), *b.Data(), CRect(-4, 2, 40, 40), op);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 20; ++x) {
                const std::uint32_t old = a.Data()->ColourRow(y)[x];
                std::uint32_t want = old;
                // The rectangle (-4, 2, 40, 40) is cut to columns 0 to 16 by the source's width
                // and to rows 2 to 5 by the destination's height. Source and destination pixels
                // share the same coordinates, so the negative left edge must not shift the
                // picture.
                if (y >= 2 && x < 17) {
                    const std::uint32_t src = b.Data()->ColourRow(y)[x];
                    want = op == BlitOp::Copy ? src : (old & src);
                }
                ASSERT_EQ(dst.Data()->ColourRow(y)[x], want) << x << "," << y;
            }
        }
    }
}

TEST(CanvasBlit, MonoCopyBetweenSizes) {
    std::mt19937 rng(5);
    CBitmap src = MakeMono(33, 5, rng, 50);
    CBitmap same;
    same.CreateBitmap(33, 5, 1, 1, nullptr);
    CopyMono(*same.Data(), *src.Data());
    // Whole buffers are compared, so the unused bits after pixel 32 in each row have to match as
    // well.
    EXPECT_EQ(same.Data()->mono, src.Data()->mono);
    CBitmap taller;
    taller.CreateBitmap(33, 9, 1, 1, nullptr);
    // The white fill gives rows 5 to 8 a known value that must survive. It also means the copy has
    // to clear bits for the black source pixels, not just set the white ones.
    FillMonoWhite(*taller.Data());
    CopyMono(*taller.Data(), *src.Data());
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 33; ++x) {
            ASSERT_EQ(Bit(*taller.Data(), x, y), y < 5 ? Bit(*src.Data(), x, y) : true);
        }
    }
}

TEST(CanvasBlit, AndOfTwoColourImages) {
    std::mt19937 rng(9);
    CBitmap a = MakeColour(13, 4, rng);
    CBitmap b = MakeColour(13, 4, rng);
    CBitmap dst = MakeColour(13, 4, rng);
    // The destination starts with pixels of its own. Inside the rectangle they must be replaced by
    // a & b and play no part in the result; outside they must remain.
    const std::vector<std::uint32_t> before = dst.Data()->colour;
    AndColours(*dst.Data(), *a.Data(), *b.Data(), CRect(3, 1, 11, 3));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 13; ++x) {
            const bool bIn = x >= 3 && x < 11 && y >= 1 && y < 3;
            const std::uint32_t want = bIn ? (a.Data()->ColourRow(y)[x] & b.Data()->ColourRow(y)[x])
                                           : before[static_cast<size_t>(y * 13 + x)];
            ASSERT_EQ(dst.Data()->ColourRow(y)[x], want) << x << "," << y;
        }
    }
}

// Every pixel of the window against src((xFrom + x) / z, (yFrom + y) / z); a border of
// untouched pixels around the window shows nothing is written outside it or past the picture.
TEST(CanvasBlit, MagnifiedWindowMatchesThePixelRule) {
    // xFrom and yFrom are counted in magnified pixels, not source pixels. At zoom 3, yFrom = 7 is
    // source row 7 / 3 = 2, one line into its block.
    struct Case {
        int nZoom, xFrom, yFrom, cx, cy;
    };
    const Case cases[] = {
        {1, 0, 0, 7, 5},    // a plain copy
        {1, 2, 1, 3, 2},    // a copy from inside
        {2, 0, 0, 14, 10},  // the whole picture
        {2, 3, 1, 9, 6},    // starting inside a block, both ways
        {3, 5, 7, 4, 1},    // one row cut from the middle of a block
        {3, 1, 2, 2, 2},    // within a single block
        {4, 6, 9, 40, 40},  // reaching past the picture: cut at its edge
        {5, 34, 0, 9, 3},   // starting in the last column's block
    };
    std::mt19937 rng(3);
    CBitmap src = MakeColour(7, 5, rng);
    const BitmapData& s = *src.Data();
    constexpr int kPitch = 48;
    constexpr std::uint32_t kUntouched = 0xDEADBEEFu;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.nZoom << " from " << c.xFrom << ","
                                        << c.yFrom << " " << c.cx << "x" << c.cy);
        // The buffer is 48 by 48 and the largest window 40 by 40, so at least eight cells are left
        // to the right of and below each window to catch a write that goes too far.
        std::vector<std::uint32_t> dest(static_cast<size_t>(kPitch) * 48, kUntouched);
        MagnifyColour(s, c.nZoom, c.xFrom, c.yFrom, c.cx, c.cy, dest.data(), kPitch);
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < kPitch; ++x) {
                const int xs = (c.xFrom + x) / c.nZoom;
                const int ys = (c.yFrom + y) / c.nZoom;
                // The window is cut where the source ends. At zoom 4 from (6, 9) the 7 × 5 picture
                // is 28 × 20 magnified, so only 22 columns and 11 rows of the 40 × 40 window are
                // written. At zoom 5 from column 34 just one column is left.
                const bool bIn = x < c.cx && y < c.cy && xs < s.width && ys < s.height;
                const std::uint32_t want = bIn ? s.ColourRow(ys)[xs] : kUntouched;
                ASSERT_EQ(dest[static_cast<size_t>(y * kPitch + x)], want) << x << "," << y;
            }
        }
    }
}
