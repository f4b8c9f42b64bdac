/*
 * Checks that a fill spreads from its seed through horizontal and vertical neighbours, stops at
 * the boundary colour and paints with the selected brush. The table test writes pictures as text,
 * one character a pixel, copies them to a surface and compares the surface after the fill. The
 * other tests cover seeds off the surface, a brush whose own pattern contains the boundary colour,
 * colour surfaces, and widths around byte and word edges.
 */
#include <gtest/gtest.h>

#include <climits>

#include "RasterFixture.h"

using rastertest::Rows;
using rastertest::Surface;

namespace {

// Sets the white pixels as well as the black ones, so the result does not depend on what the
// surface held.
void Draw(Surface& s, const std::string& picture) {
    int x = 0, y = 0;
    for (char c : picture) {
        if (c == '\n') {
            ++y;
            x = 0;
            continue;
        }
        s.dc.SetPixel(x++, y, c == '#' ? RGB(0, 0, 0) : RGB(255, 255, 255));
    }
}

// Each row of a picture ends in a newline: the index of the first gives the width and their count
// the height. A FALSE result goes with an unchanged picture.
struct FillCase {
    const char* name;
    std::string before;
    CPoint seed;
    COLORREF boundary;
    std::string after;  // filled with the black brush
    BOOL result;
};

TEST(FloodFill, FillsTheFourConnectedRegionBoundedByTheColour) {
    // In the diagonal case the fill takes (0, 0), (1, 0) and (0, 1) but cannot slip between wall
    // pixels that touch only at corners. With the white boundary, black is painted over black, so
    // only the TRUE result tells that fill from a refused one.
    const FillCase cases[] = {
        {"closed box",
         Rows({".......", ".#####.", ".#...#.", ".#####.", "......."}),
         {3, 2},
         RGB(0, 0, 0),
         Rows({".......", ".#####.", ".#####.", ".#####.", "......."}),
         TRUE},
        {"outside the box",
         Rows({".....", ".###.", ".#.#.", ".###.", "....."}),
         {0, 0},
         RGB(0, 0, 0),
         Rows({"#####", "#####", "##.##", "#####", "#####"}),
         TRUE},
        {"a diagonal wall holds a four-connected fill",
         Rows({"..#", ".#.", "#.."}),
         {0, 0},
         RGB(0, 0, 0),
         Rows({"###", "##.", "#.."}),
         TRUE},
        {"seed on the boundary colour",
         Rows({"...", ".#.", "..."}),
         {1, 1},
         RGB(0, 0, 0),
         Rows({"...", ".#.", "..."}),
         FALSE},
        {"white boundary: the black area is filled",
         Rows({"##.##", "##.##", "....."}),
         {0, 0},
         RGB(255, 255, 255),
         Rows({"##.##", "##.##", "....."}),
         TRUE},
        {"spiral",
         Rows({"#######", "......#", ".####.#", ".#..#.#", ".#.##.#", ".#....#", ".######"}),
         {2, 3},
         RGB(0, 0, 0),
         Rows({"#######", "#######", "#######", "#######", "#######", "#######", "#######"}),
         TRUE},
    };
    for (const FillCase& c : cases) {
        int w = static_cast<int>(c.before.find('\n'));
        int h = static_cast<int>(std::count(c.before.begin(), c.before.end(), '\n'));
        Surface s(w, h);
        Draw(s, c.before);
        s.dc.SelectStockObject(BLACK_BRUSH);
        EXPECT_EQ(s.dc.FloodFill(c.seed.x, c.seed.y, c.boundary), c.result) << c.name;
        EXPECT_EQ(s.Picture(), c.after) << c.name;
    }
}

TEST(FloodFill, PointsOutsideTheBitmapPaintNothing) {
    // One step past each edge, then the extreme coordinates, where arithmetic done before a range
    // check could overflow.
    for (CPoint p : {CPoint(-1, 0), CPoint(0, -1), CPoint(8, 0), CPoint(0, 8),
                     CPoint(INT_MIN, INT_MIN), CPoint(INT_MAX, INT_MAX)}) {
        Surface s(8, 8);
        s.dc.SelectStockObject(BLACK_BRUSH);
        EXPECT_FALSE(s.dc.FloodFill(p.x, p.y, RGB(0, 0, 0)));
        EXPECT_EQ(s.CountBlack(), 0);
    }
}

TEST(FloodFill, ADitherWithBoundaryColouredCellsStillFillsTheWholeRegion) {
    // Painting the pattern puts black cells into the region as it grows; they must not stop it.
    Surface s(130, 40);
    // The null brush leaves the inside white, so only the wall is drawn: columns 2 and 127, rows 2
    // and 37. The region to fill is therefore x 3 to 126 and y 3 to 36.
    s.dc.SelectStockObject(NULL_BRUSH);
    s.dc.Rectangle(2, 2, 128, 38);
    CBrush grey(RGB(128, 128, 128));
    s.dc.SelectObject(&grey);
    EXPECT_TRUE(s.dc.FloodFill(64, 20, RGB(0, 0, 0)));
    for (int y = 3; y < 37; ++y) {
        for (int x = 3; x < 127; ++x)
            ASSERT_EQ(s.Black(x, y), (x + y) % 2 == 1) << x << "," << y;
    }
    EXPECT_FALSE(s.Black(0, 0)) << "outside the wall";
    EXPECT_FALSE(s.Black(129, 39));
}

TEST(FloodFill, ColourSurfacesCompareExactColours) {
    Surface s(6, 1, 32);
    s.dc.SetPixel(3, 0, RGB(1, 2, 3));
    CBrush red(RGB(255, 0, 0));
    s.dc.SelectObject(&red);
    EXPECT_TRUE(s.dc.FloodFill(0, 0, RGB(1, 2, 3)));
    // Pixel 2 touches the wall and is reached. Pixel 4 was as white as the seed, but a single row
    // offers no way round the wall.
    EXPECT_EQ(s.dc.GetPixel(2, 0), RGB(255, 0, 0));
    EXPECT_EQ(s.dc.GetPixel(3, 0), RGB(1, 2, 3));
    EXPECT_EQ(s.dc.GetPixel(4, 0), RGB(255, 255, 255));
}

TEST(FloodFill, RegionsAcrossWordBoundariesOfEveryWidth) {
    // With no wall, only the surface's edges stop the fill. It starts in the bottom right corner,
    // so it has to travel left across each byte and up through the rows; width 17 must give 51
    // black pixels.
    for (int w : {1, 7, 8, 9, 15, 16, 17, 33, 63, 64, 65, 129}) {
        Surface s(w, 3);
        s.dc.SelectStockObject(BLACK_BRUSH);
        EXPECT_TRUE(s.dc.FloodFill(w - 1, 2, RGB(0, 0, 0))) << w;
        EXPECT_EQ(s.CountBlack(), 3 * w) << w;
    }
}

}  // namespace
