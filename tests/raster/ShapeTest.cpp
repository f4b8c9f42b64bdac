/*
 * Draws rectangles, ellipses, polygons and solid fills on white memory surfaces and compares
 * pictures, bounds or single pixels. Pen and brush are selected before the shape, and a null pen
 * or null brush isolates the interior or the outline. Rectangles and ellipses exclude the right
 * and bottom edge of their box, while a polygon outlined with a pen also paints the pixels of its
 * far vertices. Later tests push coordinates to the limits of int and move spans over byte and
 * word boundaries.
 */
#include <gtest/gtest.h>

#include <climits>

#include "RasterFixture.h"

using rastertest::Rows;
using rastertest::Surface;

namespace {

// The box (1, 1, 6, 5) covers columns 1 to 5 and rows 1 to 4. A wider pen grows inwards: at width
// 2 the top and bottom edges take two rows each and together fill all four. With the null pen the
// brush reaches the full box.
TEST(Rectangle, OutlineAndInteriorStayWithinTheBox) {
    struct Case {
        const char* name;
        int pen;  // 0: the null pen
        bool brush;
        std::string picture;  // 7 × 6, box (1, 1, 6, 5)
    };
    const Case cases[] = {
        {"pen 1, null brush", 1, false,
         Rows({".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."})},
        {"pen 1, black brush", 1, true,
         Rows({".......", ".#####.", ".#####.", ".#####.", ".#####.", "......."})},
        {"pen 2, null brush", 2, false,
         Rows({".......", ".#####.", ".#####.", ".#####.", ".#####.", "......."})},
        {"null pen, black brush", 0, true,
         Rows({".......", ".#####.", ".#####.", ".#####.", ".#####.", "......."})},
        {"null pen, null brush", 0, false,
         Rows({".......", ".......", ".......", ".......", ".......", "......."})},
    };
    for (const Case& c : cases) {
        Surface s(7, 6);
        CPen pen(PS_SOLID, c.pen, RGB(0, 0, 0));
        // The null case selects the stock pen; the width 0 pen built above is left unused.
        if (c.pen == 0) {
            s.dc.SelectStockObject(NULL_PEN);
        } else {
            s.dc.SelectObject(&pen);
        }
        s.dc.SelectStockObject(c.brush ? BLACK_BRUSH : NULL_BRUSH);
        s.dc.Rectangle(1, 1, 6, 5);
        EXPECT_EQ(s.Picture(), c.picture) << c.name;
    }
    // Corners given in either order make the same rectangle.
    Surface a(7, 6), b(7, 6);
    a.dc.Rectangle(1, 1, 6, 5);
    b.dc.Rectangle(6, 5, 1, 1);
    EXPECT_EQ(a.Picture(), b.Picture());
}

TEST(Rectangle, WhitePenAndBrushClearExactlyTheBox) {
    Surface s(8, 5);
    s.dc.FillSolidRect(0, 0, 8, 5, RGB(0, 0, 0));
    s.dc.SelectStockObject(WHITE_PEN);
    s.dc.SelectStockObject(WHITE_BRUSH);
    s.dc.Rectangle(2, 1, 7, 4);
    EXPECT_EQ(s.Picture(), Rows({"########", "##.....#", "##.....#", "##.....#", "########"}));
}

TEST(Ellipse, FillsItsBoxAndNothingOutside) {
    struct Box {
        int l, t, r, b;
    };
    // Besides ordinary boxes there are ones a single pixel wide or high, where both sides of the
    // outline coincide, and one that sticks out of the surface at the left and right.
    const Box boxes[] = {{40, 45, 60, 55}, {45, 45, 55, 55}, {3, 4, 4, 5},    {10, 10, 13, 30},
                         {0, 0, 64, 7},    {5, 5, 6, 40},    {-20, 2, 90, 61}};
    for (const Box& bx : boxes) {
        Surface s(70, 64);
        s.dc.SelectStockObject(BLACK_BRUSH);
        s.dc.Ellipse(bx.l, bx.t, bx.r, bx.b);
        CRect expect;
        expect.IntersectRect(CRect(bx.l, bx.t, bx.r, bx.b), CRect(0, 0, 70, 64));
        EXPECT_EQ(s.BlackBounds(), expect) << bx.l << "," << bx.t << "," << bx.r << "," << bx.b;
        // Symmetric about both axes of the box.
        for (int y = bx.t; y < bx.b; ++y) {
            for (int x = bx.l; x < bx.r; ++x) {
                // Mirrors within the exclusive box: for 40 to 60, x = 40 pairs with 59. The box
                // from -20 to 90 pairs column 0 with 69, so its visible part is still compared in
                // full. The test below leaves out my >= 0, which holds as long as no box starts
                // above row 0.
                int mx = bx.l + bx.r - 1 - x, my = bx.t + bx.b - 1 - y;
                if (x >= 0 && mx >= 0 && x < 70 && mx < 70 && y >= 0 && y < 64 && my < 64) {
                    ASSERT_EQ(s.Black(x, y), s.Black(mx, y)) << x << "," << y;
                    ASSERT_EQ(s.Black(x, y), s.Black(x, my)) << x << "," << y;
                }
            }
        }
    }
}

TEST(Ellipse, OutlineIsAClosedRingWithTheBrushInside) {
    Surface s(12, 9);
    s.dc.SelectStockObject(NULL_BRUSH);
    s.dc.Ellipse(1, 1, 11, 8);
    EXPECT_EQ(s.Picture(),
              Rows({"............", "...######...", "..##....##..", ".#........#.", ".#........#.",
                    ".#........#.", "..##....##..", "...######...", "............"}));
    // The outline encloses: a fill from the centre stays inside.
    s.dc.SelectStockObject(BLACK_BRUSH);
    // The ring is joined only by corners in places, such as (2, 2) and (1, 3). The fill must
    // therefore spread sideways and up and down only: a diagonal step from (2, 3) to (1, 2) would
    // escape.
    s.dc.FloodFill(5, 4, RGB(0, 0, 0));
    EXPECT_FALSE(s.Black(0, 0));
    EXPECT_FALSE(s.Black(1, 1));
    EXPECT_TRUE(s.Black(5, 4));
}

TEST(Polygon, AlternateFillLeavesTheInnerPentagonOfAStarEmpty) {
    Surface s(21, 21);
    s.dc.SelectStockObject(NULL_PEN);
    s.dc.SelectStockObject(BLACK_BRUSH);
    // The points visit every other tip, so the edges cross and wind twice around the centre. Two
    // is even, which alternate mode leaves empty, and not zero, which winding mode fills.
    const CPoint star[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
    s.dc.Polygon(star, 5);
    EXPECT_FALSE(s.Black(10, 11)) << "the centre is crossed twice";
    EXPECT_TRUE(s.Black(10, 3)) << "a tip is crossed once";
    EXPECT_TRUE(s.Black(3, 8));
    // The second star goes over the first without clearing; the centre was still white, so black
    // there can only come from the new mode.
    s.dc.SetPolyFillMode(WINDING);
    s.dc.Polygon(star, 5);
    EXPECT_TRUE(s.Black(10, 11));
}

TEST(Polygon, CellsOfAGridShareEdgesAndTheLaterCellPaintsThem) {
    // Two unit cells drawn as 1-pixel-outlined quadrilaterals, the way a floating picture is
    // rendered into a quadrilateral: black then white.
    Surface s(6, 4);
    s.dc.SelectStockObject(BLACK_PEN);
    s.dc.SelectStockObject(BLACK_BRUSH);
    const CPoint a[] = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    // Outlined from 1 to 3, the cell paints column 3 and row 3 as well, three pixels each way.
    s.dc.Polygon(a, 4);
    EXPECT_EQ(s.Picture(), Rows({"......", ".###..", ".###..", ".###.."}));
    s.dc.SelectStockObject(WHITE_PEN);
    s.dc.SelectStockObject(WHITE_BRUSH);
    const CPoint b[] = {{3, 1}, {5, 1}, {5, 3}, {3, 3}};
    // The white cell covers columns 3 to 5 and so takes the shared column 3 back, leaving two
    // black columns. Drawn in the other order, that column would end up black.
    s.dc.Polygon(b, 4);
    EXPECT_EQ(s.Picture(), Rows({"......", ".##...", ".##...", ".##..."}));
}

TEST(Shapes, FarOutCoordinatesAreClipped) {
    Surface s(17, 9);
    s.dc.SelectStockObject(BLACK_BRUSH);
    s.dc.SelectStockObject(NULL_PEN);
    s.dc.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(s.CountBlack(), 17 * 9);

    Surface e(17, 9);
    e.dc.SelectStockObject(BLACK_BRUSH);
    e.dc.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(e.CountBlack(), 17 * 9) << "the centre of a huge ellipse";
    Surface e2(17, 9);
    e2.dc.SelectStockObject(BLACK_BRUSH);
    // The box ends left of and above the surface, so its interior must not spill into view.
    e2.dc.Ellipse(INT_MIN, INT_MIN, -5, -5);
    EXPECT_EQ(e2.CountBlack(), 0);

    Surface p(17, 9);
    p.dc.SelectStockObject(BLACK_BRUSH);
    // The apex is at the far right in row 4. Near x = 0 the triangle is still about half its full
    // height, so both ends of row 4 lie well inside.
    const CPoint tri[] = {{INT_MIN, INT_MIN}, {INT_MAX, 4}, {INT_MIN, INT_MAX}};
    p.dc.Polygon(tri, 3);
    EXPECT_TRUE(p.Black(0, 4));
    EXPECT_TRUE(p.Black(16, 4));

    Surface f(17, 9);
    CRect huge(INT_MIN, 3, INT_MAX, 5);
    f.dc.FillSolidRect(&huge, RGB(0, 0, 0));
    // The third and fourth arguments are width and height, so the right edge INT_MAX - 1 + INT_MAX
    // exceeds an int. If it wrapped round, the count of two rows of 17 could change.
    f.dc.FillSolidRect(INT_MAX - 1, 0, INT_MAX, INT_MAX, RGB(0, 0, 0));
    EXPECT_EQ(f.CountBlack(), 2 * 17);
    EXPECT_EQ(f.dc.SetPixel(INT_MIN, 0, RGB(0, 0, 0)), CLR_INVALID);
    EXPECT_EQ(f.dc.GetPixel(17, 0), CLR_INVALID);
}

}  // namespace

namespace {

// Spans starting and ending on every side of byte and word boundaries, copied and XORed, with
// the pixels outside untouched.
TEST(Spans, EveryStartAndWidthAroundByteAndWordBoundaries) {
    // The starts cover each bit position of a 16-bit word and two beyond. The furthest span ends
    // before 17 + 100 = 117, which leaves white pixels up to 140 where an overrun would show.
    for (int x0 = 0; x0 < 18; ++x0) {
        for (int w : {1, 7, 8, 9, 15, 16, 17, 33, 63, 64, 65, 100}) {
            Surface s(140, 2);
            s.dc.FillSolidRect(x0, 0, w, 1, RGB(0, 0, 0));
            s.dc.SetROP2(R2_XORPEN);
            s.dc.SelectStockObject(WHITE_PEN);
            s.dc.MoveTo(x0 + 1, 1);
            // Row 1 begins one pixel later than row 0 and stops before x0 + w, so it is w - 1
            // pixels long. With w = 1 the line has no length and the row must stay white.
            s.dc.LineTo(x0 + w, 1);
            for (int x = 0; x < 140; ++x) {
                ASSERT_EQ(s.Black(x, 0), x >= x0 && x < x0 + w) << x0 << " " << w << " " << x;
                ASSERT_EQ(s.Black(x, 1), x >= x0 + 1 && x < x0 + w) << x0 << " " << w << " " << x;
            }
        }
    }
}

}  // namespace
