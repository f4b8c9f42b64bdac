/*
 * Checks how rectangles of pixels are copied between drawing surfaces, by BitBlt with five raster
 * operations and by StretchBlt, and how the bitmaps below them store their bits. Most tests draw
 * on Surface objects through their dc, run a blit and compare single pixels or a text picture in
 * which '#' is black, a 0 bit, and '.' is white, a 1 bit. One table of truth values gives the
 * expected results for both the monochrome and the colour operations. The clipping tests use
 * coordinates near the limits of int, where a plain sum would overflow.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "RasterFixture.h"

using rastertest::Rows;
using rastertest::Surface;

namespace {

struct RopCase {
    const char* name;
    DWORD rop;
    // The index is 2 × source + destination. MERGEPAINT, for one, is (not source) or destination,
    // so only index 2, source 1 over destination 0, gives 0.
    int table[4];  // result for (source, destination) = (0,0), (0,1), (1,0), (1,1)
};

const RopCase kRops[] = {
    {"SRCCOPY", SRCCOPY, {0, 0, 1, 1}},       {"SRCAND", SRCAND, {0, 0, 0, 1}},
    {"MERGEPAINT", MERGEPAINT, {1, 1, 0, 1}}, {"NOTSRCCOPY", NOTSRCCOPY, {1, 1, 0, 0}},
    {"DSTINVERT", DSTINVERT, {1, 0, 1, 0}},
};

// 4 × 1 surfaces holding the four (source, destination) combinations, column k = case k.
TEST(BitBlt, EachRopFollowsItsTruthTableOnMonochrome) {
    for (const RopCase& c : kRops) {
        Surface src(4, 1), dst(4, 1);
        for (int k = 0; k < 4; ++k) {
            // Bit 1 of k is the source and bit 0 the destination: k = 2 puts a white source over a
            // black destination.
            src.dc.SetPixel(k, 0, (k & 2) ? RGB(255, 255, 255) : RGB(0, 0, 0));
            dst.dc.SetPixel(k, 0, (k & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0));
        }
        ASSERT_TRUE(dst.dc.BitBlt(0, 0, 4, 1, &src.dc, 0, 0, c.rop)) << c.name;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(!dst.Black(k, 0), c.table[k] == 1) << c.name << " case " << k;
        }
    }
}

TEST(BitBlt, EachRopWorksBitwiseOnColour) {
    // The red bytes 0x0F and 0x55 alone bring together all four pairs of source and destination
    // bits.
    const COLORREF s = RGB(0x0F, 0x33, 0xA5), d = RGB(0x55, 0xF0, 0x3C);
    for (const RopCase& c : kRops) {
        Surface src(3, 2, 32), dst(3, 2, 32);
        src.dc.SetPixel(1, 1, s);
        dst.dc.SetPixel(1, 1, d);
        ASSERT_TRUE(dst.dc.BitBlt(0, 0, 3, 2, &src.dc, 0, 0, c.rop)) << c.name;
        COLORREF expect = 0;
        // The expected colour is built bit by bit from the table. For SRCAND the red byte becomes
        // 0x0F & 0x55 = 0x05.
        for (int bit = 0; bit < 24; ++bit) {
            int sb = (s >> bit) & 1, db = (d >> bit) & 1;
            expect |= static_cast<COLORREF>(c.table[sb * 2 + db]) << bit;
        }
        EXPECT_EQ(dst.dc.GetPixel(1, 1), expect) << c.name;
    }
}

TEST(BitBlt, MonochromeIntoColourTakesTheDestinationsTextAndBackgroundColours) {
    // A new surface is white, so column 1 is a 1 bit without being drawn. A 0 bit takes the text
    // colour and a 1 bit the background colour.
    Surface mono(2, 1), colour(2, 1, 32);
    mono.dc.SetPixel(0, 0, RGB(0, 0, 0));  // 0 bit
    colour.dc.SetTextColor(RGB(154, 154, 205));
    colour.dc.SetBkColor(RGB(1, 2, 3));
    mono.dc.SetTextColor(RGB(9, 9, 9));  // the source's colours do not matter
    mono.dc.SetBkColor(RGB(8, 8, 8));
    colour.dc.BitBlt(0, 0, 2, 1, &mono.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(colour.dc.GetPixel(0, 0), RGB(154, 154, 205));
    EXPECT_EQ(colour.dc.GetPixel(1, 0), RGB(1, 2, 3));

    // The overlay rule: a tinted copy then SRCAND of another tint.
    Surface prev(1, 1), next(1, 1), overlay(1, 1, 32);
    prev.dc.SetPixel(0, 0, RGB(0, 0, 0));
    next.dc.SetPixel(0, 0, RGB(0, 0, 0));
    overlay.dc.SetTextColor(RGB(154, 154, 205));
    overlay.dc.BitBlt(0, 0, 1, 1, &prev.dc, 0, 0, SRCCOPY);
    // The second copy turns its black pixel into this tint and ANDs it with what is there: 154 &
    // 205 = 136, so red and blue become 136 and green stays 154.
    overlay.dc.SetTextColor(RGB(205, 154, 154));
    overlay.dc.BitBlt(0, 0, 1, 1, &next.dc, 0, 0, SRCAND);
    EXPECT_EQ(overlay.dc.GetPixel(0, 0), RGB(136, 154, 136));
}

TEST(BitBlt, MonochromeIntoMonochromeCopiesBitsWhateverTheColours) {
    Surface src(2, 1), dst(2, 1);
    src.dc.SetPixel(0, 0, RGB(0, 0, 0));
    // The colours are the reverse of black on white. If they were applied, the picture would come
    // out as \".#\" instead.
    dst.dc.SetTextColor(RGB(255, 255, 255));
    dst.dc.SetBkColor(RGB(0, 0, 0));
    dst.dc.BitBlt(0, 0, 2, 1, &src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.Picture(), "#.\n");
}

TEST(BitBlt, ColourIntoMonochromeGivesOneForTheSourcesBackgroundColour) {
    Surface colour(4, 1, 32), mono(4, 1);
    colour.dc.SetPixel(0, 0, RGB(0, 0, 0));
    // One step short of white is still black in the result: only an exact match with the
    // background colour gives a 1.
    colour.dc.SetPixel(1, 0, RGB(254, 255, 255));
    colour.dc.SetPixel(2, 0, RGB(10, 20, 30));
    colour.dc.SetPixel(3, 0, RGB(255, 255, 255));
    mono.dc.BitBlt(0, 0, 4, 1, &colour.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(mono.Picture(), "###.\n");
    // The source's background colour decides, so now (10, 20, 30) turns white and real white turns
    // black.
    colour.dc.SetBkColor(RGB(10, 20, 30));
    mono.dc.BitBlt(0, 0, 4, 1, &colour.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(mono.Picture(), "##.#\n");
}

// Every width around byte and word boundaries, at unaligned source and destination offsets,
// against the same copy done pixel by pixel.
TEST(BitBlt, MonochromeRowsMatchAPixelByPixelCopyAtEveryAlignment) {
    // A fixed seed gives the same pixels in every run, so a failure can be repeated.
    std::mt19937 rng(7);
    const int widths[] = {1, 7, 8, 9, 15, 16, 17, 33, 63, 64, 65, 130};
    for (int w : widths) {
        for (int sx : {0, 1, 7, 8, 13}) {
            for (int dx : {0, 3, 8, 9, 16}) {
                for (DWORD rop : {SRCCOPY, SRCAND, MERGEPAINT, NOTSRCCOPY, DSTINVERT}) {
                    // Both surfaces are wider than the copy, so a blit that writes too far changes
                    // pixels that the comparison covers.
                    Surface src(w + sx + 1, 2), dst(w + dx + 5, 2);
                    for (int y = 0; y < 2; ++y) {
                        for (int x = 0; x < src.W(); ++x) {
                            src.dc.SetPixel(x, y, rng() & 1 ? RGB(255, 255, 255) : 0);
                        }
                        for (int x = 0; x < dst.W(); ++x) {
                            dst.dc.SetPixel(x, y, rng() & 1 ? RGB(255, 255, 255) : 0);
                        }
                    }
                    // Worked out before the blit, because the operations need the destination's
                    // old pixels.
                    std::string expect;
                    for (int y = 0; y < 2; ++y) {
                        for (int x = 0; x < dst.W(); ++x) {
                            bool d = !dst.Black(x, y);
                            bool r = d;
                            if (x >= dx && x < dx + w) {
                                // Destination column dx takes source column sx, and the rest
                                // follow in step. Columns outside the copied range keep what they
                                // had.
                                bool s = !src.Black(x - dx + sx, y);
                                r = rop == SRCCOPY      ? s
                                    : rop == SRCAND     ? (s && d)
                                    : rop == MERGEPAINT ? (!s || d)
                                    : rop == NOTSRCCOPY ? !s
                                                        : !d;
                            }
                            expect += r ? '.' : '#';
                        }
                        expect += '\n';
                    }
                    dst.dc.BitBlt(dx, 0, w, 2, &src.dc, sx, 0, rop);
                    ASSERT_EQ(dst.Picture(), expect)
                        << "w " << w << " sx " << sx << " dx " << dx << " rop " << rop;
                }
            }
        }
    }
}

TEST(BitBlt, OverlappingCopyWithinOneBitmapReadsTheOriginalPixels) {
    Surface s(20, 3);
    s.dc.SetPixel(0, 1, 0);
    s.dc.SetPixel(1, 1, 0);
    s.dc.SetPixel(5, 1, 0);
    // Source columns 0 to 9 go to 3 to 12, so the black pixels at 0, 1 and 5 land on 3, 4 and 8. A
    // plain copy from left to right would read column 3 after blackening it and put a wrong pixel
    // at column 6.
    s.dc.BitBlt(3, 1, 10, 1, &s.dc, 0, 1, SRCCOPY);
    EXPECT_EQ(s.Picture(),
              Rows({"....................", "##.##...#...........", "...................."}));
}

TEST(BitBlt, ClipsToBothBitmapsWhateverTheOffsets) {
    Surface src(10, 10), dst(10, 10);
    src.dc.FillSolidRect(0, 0, 10, 10, 0);
    // INT_MIN + INT_MAX is −1, so the rectangle ends before column 0 and nothing is drawn.
    EXPECT_TRUE(dst.dc.BitBlt(INT_MIN, INT_MIN, INT_MAX, INT_MAX, &src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(dst.CountBlack(), 0);
    // The first five rows and columns fall off, and source 5 to 9 lands on 0 to 4: 25 pixels.
    EXPECT_TRUE(dst.dc.BitBlt(-5, -5, INT_MAX, INT_MAX, &src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(dst.CountBlack(), 25);
    EXPECT_TRUE(dst.dc.BitBlt(0, 0, 10, 10, &src.dc, INT_MAX - 3, INT_MIN, SRCCOPY));
    EXPECT_EQ(dst.CountBlack(), 25);
    // Only 2 × 2 pixels from (8, 8) on are inside. They were white, so inverting adds 4 to the 25.
    // DSTINVERT reads no source, so a null one is accepted here but not for SRCCOPY.
    EXPECT_TRUE(dst.dc.BitBlt(8, 8, INT_MAX, INT_MAX, nullptr, 0, 0, DSTINVERT));
    EXPECT_EQ(dst.CountBlack(), 29);
    EXPECT_FALSE(dst.dc.BitBlt(0, 0, 1, 1, nullptr, 0, 0, SRCCOPY)) << "no source";
}

TEST(StretchBlt, EnlargingByAWholeFactorRepeatsPixelsAsBlocks) {
    Surface src(3, 2), mono(9, 6), colour(9, 6, 32);
    src.dc.SetPixel(0, 0, 0);
    src.dc.SetPixel(2, 1, 0);
    mono.dc.StretchBlt(0, 0, 9, 6, &src.dc, 0, 0, 3, 2, SRCCOPY);
    const std::string blocks =
        Rows({"###......", "###......", "###......", "......###", "......###", "......###"});
    EXPECT_EQ(mono.Picture(), blocks);
    colour.dc.StretchBlt(0, 0, 9, 6, &src.dc, 0, 0, 3, 2, SRCCOPY);
    EXPECT_EQ(colour.Picture(), blocks);
    // Part of the enlarged picture falling off the destination is clipped block-exactly.
    Surface part(4, 4);
    // Moved by −2, pixel (0, 0) shows the last corner of the first black block. The other block
    // would start at column 4, just outside.
    part.dc.StretchBlt(-2, -2, 9, 6, &src.dc, 0, 0, 3, 2, SRCCOPY);
    EXPECT_EQ(part.Picture(), Rows({"#...", "....", "....", "...."}));
}

TEST(StretchBlt, FarOutRectanglesAreClipped) {
    Surface src(5, 5), dst(7, 7);
    src.dc.FillSolidRect(0, 0, 5, 5, RGB(0, 0, 0));
    EXPECT_TRUE(
        dst.dc.StretchBlt(INT_MIN, INT_MIN, INT_MAX, INT_MAX, &src.dc, 0, 0, 5, 5, SRCCOPY));
    EXPECT_TRUE(
        dst.dc.StretchBlt(0, 0, 7, 7, &src.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, SRCCOPY));
    EXPECT_TRUE(dst.dc.StretchBlt(0, 0, 7, 7, &src.dc, INT_MAX - 1, 0, 5, 5, SRCCOPY));
    EXPECT_EQ(dst.CountBlack(), 0) << "no source pixel maps into the destination";
    // Threefold from (−1, −1): destination column x takes source column (x + 3) / 3 − 1, so the
    // blocks that map outside the source are left as they were.
    EXPECT_TRUE(dst.dc.StretchBlt(-3, -3, 21, 21, &src.dc, -1, -1, 7, 7, SRCCOPY));
    // Columns 0 to 6 take source columns 0 to 2, all inside the black source, so all 49 pixels
    // turn black.
    EXPECT_EQ(dst.CountBlack(), 49);
    Surface edge(7, 7);
    EXPECT_TRUE(edge.dc.StretchBlt(0, 0, 21, 21, &src.dc, -1, -1, 7, 7, SRCCOPY));
    // Without the shift, column x takes x / 3 − 1: columns 0 to 2 map to −1 and stay white, and
    // black begins at 3.
    EXPECT_EQ(edge.BlackBounds(), CRect(3, 3, 7, 7));
}

TEST(StretchBlt, ShrinkingKeepsBlackAndMirroringReversesColumns) {
    Surface src(4, 2), half(2, 1);
    src.dc.SetPixel(1, 0, 0);
    // Each result pixel stands for a 2 × 2 block, and one black pixel in it, here at (1, 0), is
    // enough to make it black.
    half.dc.StretchBlt(0, 0, 2, 1, &src.dc, 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(half.Picture(), "#.\n");
    Surface mirrored(4, 2);
    // A negative width runs leftwards from x = 4, so source column 0 lands on 3 and column 1 on 2.
    mirrored.dc.StretchBlt(4, 0, -4, 2, &src.dc, 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(mirrored.Picture(), Rows({"..#.", "...."}));
}

TEST(Bitmap, BitsAreTheFrameLayoutAndCopiesBothWays) {
    // 17 pixels a row: 2 × ceil(17 / 16) = 4 bytes a row.
    const BYTE bits[] = {0x80, 0x00, 0x80, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    CBitmap bm;
    ASSERT_TRUE(bm.CreateBitmap(17, 2, 1, 1, bits));
    EXPECT_EQ(bm.GetStride(), 4);
    CDC dc;
    dc.SelectObject(&bm);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(16, 0), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(16, 1), RGB(255, 255, 255));
    dc.SetPixel(8, 1, RGB(0, 0, 0));
    BYTE out[8] = {};
    EXPECT_EQ(bm.GetBitmapBits(sizeof out, out), 8u);
    // Pixel 8 of row 1 is the top bit of byte 4 + 1 = 5, so 0xFF becomes 0x7F.
    EXPECT_EQ(out[5], 0x7F);
    EXPECT_EQ(bm.GetBitmapBits(100, out), 8u) << "never past the bitmap";

    CBitmap colour;
    ASSERT_TRUE(colour.CreateBitmap(2, 1, 1, 32, nullptr));
    dc.SelectObject(&colour);
    dc.SetPixel(1, 0, RGB(0x11, 0x22, 0x33));
    const std::uint32_t* px = reinterpret_cast<const std::uint32_t*>(colour.GetBits());
    // A COLORREF keeps red in its lowest byte, the bitmap keeps blue there, so the two swap places
    // on the way into memory.
    EXPECT_EQ(px[1], 0x00112233u) << "0x00RRGGBB in memory";

    CBitmap bad;
    EXPECT_FALSE(bad.CreateBitmap(0, 5, 1, 1, nullptr));
    EXPECT_FALSE(bad.CreateBitmap(5, -1, 1, 1, nullptr));
    EXPECT_FALSE(bad.CreateBitmap(CBitmap::kMaxDimension + 1, 1, 1, 1, nullptr));
    EXPECT_FALSE(bad.CreateBitmap(4, 4, 1, 8, nullptr));
}

TEST(Bitmap, CompatibleBitmapsFollowTheSurface) {
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CDC display;
    display.CreateDisplayDC();
    CBitmap a, b, c;
    a.CreateCompatibleBitmap(&memory, 4, 4);
    b.CreateCompatibleBitmap(&display, 4, 4);
    // A new bitmap follows what is selected at the moment: the same dc gave a monochrome one
    // before and gives a colour one now that b is in it.
    memory.SelectObject(&b);
    c.CreateCompatibleBitmap(&memory, 4, 4);
    EXPECT_TRUE(a.IsMonochrome());
    EXPECT_FALSE(b.IsMonochrome());
    EXPECT_FALSE(c.IsMonochrome());
}

}  // namespace
