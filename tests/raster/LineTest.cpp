/*
 * Draws lines with different pens on small white memory surfaces and checks the result as a whole
 * picture, as black bounds and counts, or pixel by pixel. A test selects its pen and raster
 * operation first, sets the start with MoveTo, then calls LineTo, which also leaves the current
 * position at the end point, so further calls continue the path. Thin lines leave out their end
 * point while wide ones put a round cap over it, and the expected values rest on that difference.
 * The last test repeats the checks with coordinates at the limits of int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "RasterFixture.h"

using rastertest::Rows;
using rastertest::Surface;

namespace {

struct ThinCase {
    const char* name;
    CPoint from, to;
    std::string picture;  // 6 × 4
};

// The start is painted and the end is not: "right" from x = 0 to 4 fills columns 0 to 3, "left"
// from 4 to 0 fills 4 down to 1. In "shallow" the row is x / 3 to the nearest whole: x = 1 gives
// 0.33, row 0; x = 2 gives 0.67, row 1; x = 5 gives 1.67, row 2.
TEST(LineTo, ThinLinesStopBeforeTheirEndPoint) {
    const ThinCase cases[] = {
        {"right", {0, 1}, {4, 1}, Rows({"......", "####..", "......", "......"})},
        {"left", {4, 1}, {0, 1}, Rows({"......", ".####.", "......", "......"})},
        {"down", {2, 0}, {2, 3}, Rows({"..#...", "..#...", "..#...", "......"})},
        {"diagonal", {0, 0}, {3, 3}, Rows({"#.....", ".#....", "..#...", "......"})},
        // Halves of the minor step round away from the start.
        {"shallow", {0, 0}, {6, 2}, Rows({"##....", "..###.", ".....#", "......"})},
        {"zero length", {2, 2}, {2, 2}, Rows({"......", "......", "......", "......"})},
        {"one-pixel step", {3, 2}, {2, 2}, Rows({"......", "......", "...#..", "......"})},
    };
    for (const ThinCase& c : cases) {
        Surface s(6, 4);
        s.dc.MoveTo(c.from);
        EXPECT_TRUE(s.dc.LineTo(c.to));
        EXPECT_EQ(s.Picture(), c.picture) << c.name;
        // The position moves to the end point although that pixel stays unpainted, so a following
        // LineTo starts there and paints it.
        EXPECT_EQ(s.dc.GetCurrentPosition(), c.to) << c.name;
    }
}

// The path is closed: each segment leaves its last vertex to the next one, and the third stops
// short of (0, 0), which the first has already painted. White XOR white is black, so one pass over
// the white surface shows as '#'.
TEST(LineTo, PolylineOfThinSegmentsPaintsEveryVertexOnce) {
    Surface s(5, 5);
    s.dc.SetROP2(R2_XORPEN);
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    s.dc.SelectObject(&white);
    // XOR shows any pixel painted twice as white again.
    s.dc.MoveTo(0, 0);
    s.dc.LineTo(4, 0);
    s.dc.LineTo(4, 4);
    s.dc.LineTo(0, 0);
    EXPECT_EQ(s.Picture(), Rows({"#####", ".#..#", "..#.#", "...##", "....#"}));
}

// XOR undoes itself only if a LineTo touches each pixel once. A wide pen that went over (4, 4)
// twice in one call would leave it unchanged at the first check. There the green byte is 200 ^ 255
// = 55, while red and blue stay 10 and 30.
TEST(LineTo, XorTwiceRestoresColourPixels) {
    Surface s(9, 9, 32);
    s.dc.SetPixel(4, 4, RGB(10, 200, 30));
    CPen pen(PS_SOLID, 3, RGB(0, 255, 0));
    s.dc.SelectObject(&pen);
    s.dc.SetROP2(R2_XORPEN);
    s.dc.MoveTo(1, 1);
    s.dc.LineTo(7, 6);
    EXPECT_EQ(s.dc.GetPixel(4, 4), RGB(10, 200, 30) ^ RGB(0, 255, 0));
    s.dc.MoveTo(1, 1);
    s.dc.LineTo(7, 6);
    EXPECT_EQ(s.dc.GetPixel(4, 4), RGB(10, 200, 30));
    EXPECT_EQ(s.dc.GetPixel(0, 8), RGB(255, 255, 255));
}

TEST(LineTo, ZeroLengthWideSegmentPaintsARoundDiscOfThePenWidth) {
    // The largest disc, w = 64, covers 8 to 71 in both directions, so no width is clipped by the
    // 80-pixel surface.
    for (int w = 2; w <= 64; ++w) {
        Surface s(80, 80);
        CPen pen(PS_SOLID, w, RGB(0, 0, 0));
        s.dc.SelectObject(&pen);
        s.dc.MoveTo(40, 40);
        s.dc.LineTo(40, 40);
        const CRect box = s.BlackBounds();
        EXPECT_EQ(box.Width(), w) << w;
        EXPECT_EQ(box.Height(), w) << w;
        // Centred on the point: the pixel of the point is at the middle (odd) or just right and
        // below of the middle (even).
        EXPECT_EQ(box.left, 40 - w / 2) << w;
        EXPECT_EQ(box.top, 40 - w / 2) << w;
        if (w >= 4) {
            EXPECT_FALSE(s.Black(box.left, box.top)) << "corners are cut: " << w;
            EXPECT_FALSE(s.Black(box.right - 1, box.bottom - 1)) << w;
        }
        // About π w² / 4 pixels.
        const double area = 3.14159265 * w * w / 4.0;
        // The fixed 4 carries the small discs, where whole pixels are coarse: w = 2 has an area of
        // only 3.14. At w = 64 the area is about 3217 and the 8 % share allows some 257 pixels.
        EXPECT_NEAR(s.CountBlack(), area, 0.08 * area + 4) << w;
    }
}

TEST(LineTo, WideLineHasRoundEndsAndJoins) {
    Surface s(60, 40);
    CPen pen(PS_SOLID, 10, RGB(0, 0, 0));
    s.dc.SelectObject(&pen);
    s.dc.MoveTo(15, 20);
    s.dc.LineTo(45, 20);
    // The caps reach w/2 beyond both end points, the body is w rows high.
    EXPECT_EQ(s.BlackBounds(), CRect(10, 15, 50, 25));
    EXPECT_FALSE(s.Black(10, 15)) << "cap corner";
    EXPECT_TRUE(s.Black(10, 20));
    EXPECT_TRUE(s.Black(30, 15));

    // A right-angle join of two segments is rounded on the outside.
    Surface j(60, 60);
    j.dc.SelectObject(&pen);
    j.dc.MoveTo(10, 30);
    j.dc.LineTo(30, 30);
    j.dc.LineTo(30, 50);
    // The disc around the joint (30, 30) covers 25 to 34 both ways. Its rightmost column and top
    // row are reached at the middle, but the corner (34, 25) of its box must stay white.
    EXPECT_TRUE(j.Black(34, 30));
    EXPECT_FALSE(j.Black(34, 25)) << "outer corner is round";
    EXPECT_TRUE(j.Black(30, 25));
}

TEST(LineTo, ToneGeometricPenPaintsItsDither) {
    Surface s(32, 16);
    LOGBRUSH lb{BS_SOLID, RGB(128, 128, 128), 0};
    CPen pen;
    ASSERT_TRUE(pen.ExtCreatePen(PS_GEOMETRIC, 6, &lb));
    s.dc.SelectObject(&pen);
    // On the initial white surface the white cells of the pattern could not be told from pixels
    // the pen never touched.
    s.dc.FillSolidRect(0, 0, 32, 16, RGB(0, 0, 0));
    s.dc.MoveTo(4, 8);
    s.dc.LineTo(28, 8);
    // Opaque 50 % pattern: white cells replace the black beneath, aligned to the origin.
    for (int x = 8; x < 24; ++x) {
        EXPECT_EQ(s.Black(x, 8), (x + 8) % 2 == 1) << x;
        EXPECT_EQ(s.Black(x, 7), (x + 7) % 2 == 1) << x;
    }
    // A CreatePen pen of the same grey is solid: the nearest of black and white.
    Surface c(8, 3);
    CPen solid(PS_SOLID, 1, RGB(100, 100, 100));
    c.dc.SelectObject(&solid);
    c.dc.MoveTo(0, 1);
    c.dc.LineTo(8, 1);
    EXPECT_EQ(c.Picture(), Rows({"........", "########", "........"}));
}

// The longest spans, INT_MAX - INT_MIN, do not fit in an int, and stepping through billions of
// invisible pixels would take far too long. In "outside entirely" even half the pen width to the
// left of INT_MIN is out of range.
TEST(LineTo, FarOutCoordinatesPaintOnlyTheVisiblePart) {
    struct Case {
        const char* name;
        CPoint from, to;
        int width;
    };
    const Case cases[] = {
        {"horizontal thin", {INT_MIN, 5}, {INT_MAX, 5}, 1},
        {"diagonal thin", {-1000000000, -1000000000}, {1000000000, 1000000000}, 1},
        {"steep thin", {3, INT_MIN}, {3, INT_MAX}, 1},
        {"diagonal wide", {-1000000000, -1000000000}, {1000000000, 1000000000}, 5},
        {"outside entirely", {INT_MIN, INT_MIN}, {INT_MIN, INT_MAX}, 64},
        {"corner to corner extreme", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 3},
    };
    for (const Case& c : cases) {
        Surface s(33, 17);
        CPen pen(PS_SOLID, c.width, RGB(0, 0, 0));
        s.dc.SelectObject(&pen);
        s.dc.MoveTo(c.from);
        s.dc.LineTo(c.to);
        for (int y = 0; y < 17; ++y) {
            for (int x = 0; x < 33; ++x) {
                // Distance from the ideal line decides; pixels near the edge of the pen may go
                // either way.
                bool expect = false;
                double dist = 0;
                // The name selects the rule, and a name that matches no branch is judged by its
                // distance from the line y = x. Rename a case and its branch together.
                if (std::string(c.name) == "horizontal thin") {
                    expect = y == 5;
                } else if (std::string(c.name) == "steep thin") {
                    expect = x == 3;
                } else if (std::string(c.name) == "diagonal thin") {
                    expect = x == y;
                } else if (std::string(c.name) == "outside entirely") {
                    expect = false;
                } else {
                    // For width 5 the half width is 2.5: a pixel with |x - y| = 2 lies 1.41 away
                    // and must be black, 3 and 4 (2.12 and 2.83) are skipped, and 5 (3.54) must be
                    // white.
                    dist = std::abs((x + 0.5) - (y + 0.5)) / std::sqrt(2.0);
                    if (std::abs(dist - c.width / 2.0) < 1.0)
                        continue;
                    expect = dist < c.width / 2.0;
                }
                EXPECT_EQ(s.Black(x, y), expect) << c.name << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
