#include <gtest/gtest.h>

#include <bit>

#include "RasterFixture.h"
#include "raster/Dither.h"

using rastertest::Rows;
using rastertest::Surface;

namespace {

// The 8 × 8 tile that a solid brush of grey g paints on a monochrome surface.
std::string TileOf(int g, int x0 = 0, int y0 = 0) {
    Surface s(24, 24);
    CBrush brush(RGB(g, g, g));
    CRect all(0, 0, 24, 24);
    s.dc.FillRect(&all, &brush);
    std::string tile;
    for (int y = y0; y < y0 + 8; ++y) {
        for (int x = x0; x < x0 + 8; ++x)
            tile += s.Black(x, y) ? '#' : '.';
    }
    return tile;
}

int WhiteIn(const std::string& tile) {
    return static_cast<int>(std::count(tile.begin(), tile.end(), '.'));
}

TEST(Dither, SolidBrushesOfEveryToneGreyOnMonochrome) {
    std::string previous;
    for (int t = 0; t <= 16; ++t) {
        const int g = t == 16 ? 0xFA : t * 16;  // the tones' greys
        const std::string tile = TileOf(g);
        // About grey/255 of the 64 cells are white: tone t gives 4t for t < 16.
        EXPECT_EQ(WhiteIn(tile), t == 16 ? 63 : 4 * t) << "tone " << t;
        if (t > 0) {
            // Lighter greys keep every white cell of darker ones.
            for (size_t i = 0; i < tile.size(); ++i) {
                if (previous[i] == '.') {
                    EXPECT_EQ(tile[i], '.') << "tone " << t << " cell " << i;
                }
            }
        }
        previous = tile;
    }
    EXPECT_EQ(WhiteIn(TileOf(0)), 0) << "level 0 is solid black";
    EXPECT_EQ(WhiteIn(TileOf(255)), 64) << "white is solid white";
}

TEST(Dither, MiddleGreyIsACheckerboardAlignedToTheOrigin) {
    std::string checker;
    for (int i = 0; i < 4; ++i)
        checker += ".#.#.#.##.#.#.#.";
    EXPECT_EQ(TileOf(128), checker);
    // (0, 0) is white; the same cell 8 pixels on, whichever row and column the fill starts.
    Surface s(20, 20);
    CBrush grey(RGB(128, 128, 128));
    CRect part(3, 5, 19, 17);
    s.dc.FillRect(&part, &grey);
    for (int y = 5; y < 17; ++y) {
        for (int x = 3; x < 19; ++x)
            EXPECT_EQ(s.Black(x, y), (x + y) % 2 == 1) << x << "," << y;
    }
    EXPECT_FALSE(s.Black(0, 0)) << "outside the fill";
}

TEST(Dither, SameGreyAlwaysGivesTheSamePatternWhateverTheShape) {
    // The filled tile of a tone (Rectangle with the null pen over 8 × 8) equals the brush's
    // pattern at the origin, and a filled ellipse shows the same cells where it paints.
    for (int t : {1, 5, 8, 12, 15}) {
        CBitmap tile;
        tile.CreateBitmap(8, 8, 1, 1, nullptr);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SaveDC();
        dc.SelectStockObject(NULL_PEN);
        dc.SelectObject(&tile);
        CBrush brush(RGB(15 * t, 15 * t, 15 * t));
        dc.SelectObject(&brush);
        dc.Rectangle(0, 0, 8, 8);
        std::string fromTile;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x)
                fromTile += dc.GetPixel(x, y) == 0 ? '#' : '.';
        }
        dc.RestoreDC(-1);
        EXPECT_EQ(fromTile, TileOf(15 * t)) << t;
        EXPECT_EQ(TileOf(15 * t, 8, 16), TileOf(15 * t)) << "repeats every 8 pixels";

        Surface e(32, 32);
        e.dc.SelectObject(&brush);
        e.dc.SelectStockObject(NULL_PEN);
        e.dc.Ellipse(0, 0, 32, 32);
        for (int y = 12; y < 20; ++y) {
            for (int x = 12; x < 20; ++x) {
                EXPECT_EQ(e.Black(x, y), fromTile[(y % 8) * 8 + x % 8] == '#') << t;
            }
        }
    }
    // Tone 8 of the tile is grey 120: 30 white cells, all of them within the checkerboard.
    EXPECT_EQ(WhiteIn(TileOf(120)), 30);
}

TEST(PatternBrush, ZeroBitsTakeTheTextColourAndOneBitsTheBackground) {
    // A tile with its left half white.
    const BYTE rows[16] = {0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0};
    CBitmap tile;
    ASSERT_TRUE(tile.CreateBitmap(8, 8, 1, 1, rows));
    CBrush brush;
    ASSERT_TRUE(brush.CreatePatternBrush(&tile));

    Surface colour(16, 2, 32);
    colour.dc.SelectObject(&brush);
    colour.dc.SelectStockObject(NULL_PEN);
    colour.dc.SetTextColor(RGB(0, 0, 0));
    colour.dc.SetBkColor(RGB(255, 255, 255));
    colour.dc.SetTextColor(RGB(10, 20, 30));
    colour.dc.SetBkColor(~RGB(10, 20, 30) & 0xFFFFFF);
    colour.dc.Rectangle(0, 0, 16, 2);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(colour.dc.GetPixel(x, 1),
                  (x % 8) < 4 ? (~RGB(10, 20, 30) & 0xFFFFFF) : RGB(10, 20, 30))
            << x;
    }

    Surface mono(8, 1);
    mono.dc.SelectObject(&brush);
    mono.dc.SelectStockObject(NULL_PEN);
    mono.dc.SetTextColor(RGB(255, 255, 255));
    mono.dc.SetBkColor(RGB(0, 0, 0));
    mono.dc.Rectangle(0, 0, 8, 1);
    EXPECT_EQ(mono.Picture(), "####....\n") << "inverted by the colours";

    CBitmap colourTile;
    colourTile.CreateBitmap(8, 8, 1, 32, nullptr);
    CBrush bad;
    EXPECT_FALSE(bad.CreatePatternBrush(&colourTile));
    EXPECT_FALSE(bad.CreatePatternBrush(nullptr));
}

TEST(Dither, ColourSurfacesPaintGreyBrushesSolid) {
    Surface s(4, 1, 32);
    CBrush grey(RGB(128, 128, 128));
    CRect all(0, 0, 4, 1);
    s.dc.FillRect(&all, &grey);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(s.dc.GetPixel(x, 0), RGB(128, 128, 128));
}

}  // namespace

// Pens, pixels and exact fills take the nearest of black and white: luminance 128 and above is
// white. Each user paints over the opposite of what it should give, so no case passes by
// leaving the surface alone.
TEST(Dither, SolidColoursOnMonochromeTakeTheNearestOfBlackAndWhite) {
    struct Case {
        const char* name;
        COLORREF c;
        bool bWhite;
    };
    const Case kCases[] = {
        {"grey 127", RGB(127, 127, 127), false}, {"grey 128", RGB(128, 128, 128), true},
        {"red", RGB(255, 0, 0), false},          {"green", RGB(0, 255, 0), true},
        {"blue", RGB(0, 0, 255), false},
    };
    struct User {
        const char* name;
        void (*paint)(CDC& dc, COLORREF c);
    };
    const User kUsers[] = {
        {"SetPixel", [](CDC& dc, COLORREF c) { dc.SetPixel(1, 1, c); }},
        {"FillSolidRect", [](CDC& dc, COLORREF c) { dc.FillSolidRect(0, 0, 3, 3, c); }},
        {"thin pen",
         [](CDC& dc, COLORREF c) {
             CPen pen(PS_SOLID, 1, c);
             CPen* pOld = dc.SelectObject(&pen);
             dc.MoveTo(0, 1);
             dc.LineTo(3, 1);
             dc.SelectObject(pOld);
         }},
        {"wide pen",
         [](CDC& dc, COLORREF c) {
             CPen pen(PS_SOLID, 3, c);
             CPen* pOld = dc.SelectObject(&pen);
             dc.MoveTo(1, 1);
             dc.LineTo(1, 1);
             dc.SelectObject(pOld);
         }},
    };
    for (const Case& k : kCases) {
        for (const User& u : kUsers) {
            Surface s(3, 3);
            s.dc.FillSolidRect(0, 0, 3, 3, k.bWhite ? RGB(0, 0, 0) : RGB(255, 255, 255));
            u.paint(s.dc, k.c);
            EXPECT_EQ(!s.Black(1, 1), k.bWhite) << k.name << " through " << u.name;
        }
    }
}
