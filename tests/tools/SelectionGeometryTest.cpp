// Hit tests and drags of the floating picture's rectangle and quadrilateral.

#include <gtest/gtest.h>

#include <cmath>

#include "tools/SelectionGeometry.h"
#include "tools/TransformGeometry.h"

TEST(SelectionHitTest, HandlesInTestOrderAndModeRules) {
    const CRect s(10, 10, 50, 30);  // cx 30, cy 20
    struct Case {
        CPoint pt;
        int mode;
        int expected;
    };
    const Case cases[] = {
        {{30, 10}, 0, 3}, {{28, 8}, 0, 3},
        {{31, 11}, 0, 3}, {{32, 10}, 0, 1},
        {{10, 10}, 0, 2}, {{10, 10}, 1, 1},
        {{8, 8}, 1, 0},   {{50, 10}, 0, 4},
        {{50, 10}, 1, 0}, {{30, 30}, 0, 8},
        {{10, 30}, 0, 7}, {{10, 30}, 1, 0},
        {{50, 30}, 0, 9}, {{10, 20}, 0, 5},
        {{10, 20}, 1, 5}, {{50, 20}, 1, 6},
        {{49, 29}, 1, 1}, {{20, 15}, 0, 1},
        {{51, 25}, 0, 0}, {{45, 32}, 0, 0},
        {{11, 9}, 0, 2},  {{12, 9}, 0, 0} /* a handle's right bound is exclusive */,
        {{11, 9}, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestSelRect(s, 2, c.pt, c.mode), c.expected)
            << c.pt.x << "," << c.pt.y << " mode " << c.mode;
    EXPECT_EQ(HitTestSelRect(CRect(), 2, CPoint(0, 0), 0), 0);
    // A tiny rectangle: top-middle wins over everything around it.
    EXPECT_EQ(HitTestSelRect(CRect(10, 10, 12, 12), 2, CPoint(11, 11), 0), 3);
}

TEST(SelectionDrag, MovesAndEdgesInBothScaleModes) {
    const CRect source(0, 0, 40, 20);
    struct Case {
        const char* name;
        CRect start;
        int grab;
        CPoint d;
        int mode;
        CRect expected;
    };
    const Case cases[] = {
        {"move", {10, 10, 50, 30}, 1, {5, -3}, 0, {15, 7, 55, 27}},
        {"top edge free", {10, 10, 50, 30}, 3, {7, -10}, 0, {10, 0, 50, 30}},
        {"top middle proportional", {10, 10, 50, 30}, 3, {0, -10}, 1, {0, 0, 60, 30}},
        {"bottom middle proportional", {10, 10, 50, 30}, 8, {0, 10}, 1, {0, 10, 60, 40}},
        {"right proportional", {10, 10, 50, 30}, 6, {40, 0}, 1, {10, 0, 90, 40}},
        {"left free", {10, 10, 50, 30}, 5, {-4, 9}, 0, {6, 10, 50, 30}},
        {"top-left corner", {10, 10, 50, 30}, 2, {3, 4}, 0, {13, 14, 50, 30}},
        {"bottom-right corner", {10, 10, 50, 30}, 9, {3, 4}, 0, {10, 10, 53, 34}},
        {"top past bottom", {10, 10, 50, 30}, 3, {0, 50}, 0, {10, 29, 50, 30}},
        {"bottom past top", {10, 10, 50, 30}, 8, {0, -50}, 0, {10, 10, 50, 11}},
        {"left past right", {10, 10, 50, 30}, 5, {100, 0}, 0, {49, 10, 50, 30}},
        {"right past left", {10, 10, 50, 30}, 6, {-100, 0}, 0, {10, 10, 11, 30}},
        {"render code changes nothing", {10, 10, 50, 30}, 10, {5, 5}, 0, {10, 10, 50, 30}},
    };
    for (const Case& c : cases) {
        CRect s = c.start;
        DragSelRect(s, source, c.grab, c.d, c.mode);
        EXPECT_EQ(s, c.expected) << c.name << ": " << s.left << "," << s.top << "," << s.right
                                 << "," << s.bottom;
    }
}

TEST(SelectionDrag, ProportionalTopHandleKeepsTheHorizontalCentre) {
    const CRect source(0, 0, 40, 20);
    CRect s(20, 40, 60, 60);  // a 40 × 20 picture, centre x 40
    DragSelRect(s, source, 3, CPoint(0, -10), 1);
    EXPECT_EQ(s.Width(), 60);
    EXPECT_EQ(s.Height(), 30);
    EXPECT_EQ((s.left + s.right) / 2, 40);
}

TEST(SelectionScaledDraw, SourceRectangleFollowsTheClippedDestination) {
    CRect clipped, from;
    // Fully inside and unscaled.
    ASSERT_TRUE(ScaledSelectionRects({0, 0, 20, 10}, {5, 5, 25, 15}, {160, 120}, clipped, from));
    EXPECT_EQ(clipped, CRect(5, 5, 25, 15));
    EXPECT_EQ(from, CRect(0, 0, 20, 10));
    // Hanging off the left and top edges at double size: half a picture pixel per frame pixel.
    ASSERT_TRUE(ScaledSelectionRects({0, 0, 20, 10}, {-10, -4, 30, 16}, {160, 120}, clipped, from));
    EXPECT_EQ(clipped, CRect(0, 0, 30, 16));
    EXPECT_EQ(from, CRect(5, 2, 20, 10));
    // Past the right and bottom edges.
    ASSERT_TRUE(
        ScaledSelectionRects({0, 0, 20, 10}, {150, 115, 170, 125}, {160, 120}, clipped, from));
    EXPECT_EQ(clipped, CRect(150, 115, 160, 120));
    EXPECT_EQ(from, CRect(0, 0, 10, 5));
    EXPECT_FALSE(
        ScaledSelectionRects({0, 0, 20, 10}, {170, 0, 190, 10}, {160, 120}, clipped, from));
    EXPECT_FALSE(ScaledSelectionRects({}, {0, 0, 10, 10}, {160, 120}, clipped, from));
}

TEST(TransformHitTest, CornerBoxesIncludeBoundsAndEdgesCountAsOutside) {
    const CQuad q = RectCorners(CRect(10, 10, 50, 30));
    struct Case {
        CPoint pt;
        int expected;
    };
    const Case cases[] = {
        {{10, 10}, 2},
        {{8, 8}, 2},
        {{12, 12}, 2},
        {{13, 12}, 1},
        {{50, 10}, 4},
        {{52, 12}, 4},
        {{50, 30}, 9},
        {{48, 28}, 9},
        {{10, 30}, 7},
        {{30, 20}, 1},
        {{30, 10}, 0} /* on the top edge */,
        {{10, 20}, 0} /* on the left edge */,
        {{50, 20}, 0},
        {{30, 30}, 0},
        {{30, 31}, 0},
        {{60, 20}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestSelQuad(q, 2, c.pt), c.expected) << c.pt.x << "," << c.pt.y;
    const CQuad collapsed = {CPoint(5, 5), CPoint(5, 5), CPoint(5, 5), CPoint(5, 5)};
    EXPECT_EQ(HitTestSelQuad(collapsed, 2, CPoint(5, 5)), 0);
    // Corners of a large frame: the products pass 32 bits, the signs stay right.
    const CQuad big = RectCorners(CRect(-60000, -60000, 60000, 60000));
    EXPECT_EQ(HitTestSelQuad(big, 2, CPoint(59000, -59000)), 1);
    EXPECT_EQ(HitTestSelQuad(big, 2, CPoint(61000, 0)), 0);
}

TEST(TransformRotate, AngleStepUsesTheSinglePrecisionConstant) {
    const CPoint c(30, 20);
    // A quarter turn clockwise in one move: 1.57, not π/2.
    EXPECT_FLOAT_EQ(RotateSelAngle(0.0f, CPoint(50, 20), CPoint(30, 40), c), 1.57f);
    // Straight toward the centre: no swept angle, yet 1.57 − π/2 is added.
    const float f = RotateSelAngle(0.0f, CPoint(50, 20), CPoint(40, 20), c);
    EXPECT_NEAR(f, 1.57f - std::acos(0.0f), 1e-7);
    EXPECT_NEAR(f, -0.000796f, 2e-6);
    // Counter-clockwise quarter turn.
    EXPECT_FLOAT_EQ(RotateSelAngle(0.0f, CPoint(50, 20), CPoint(30, 0), c),
                    1.57f - std::acos(-1.0f));
}

TEST(TransformRotate, DegenerateDirectionsLeaveTheAngleDefined) {
    const CPoint c(30, 20);
    EXPECT_EQ(RotateSelAngle(0.25f, c, CPoint(40, 20), c), 0.25f);
    EXPECT_EQ(RotateSelAngle(0.25f, CPoint(40, 20), c, c), 0.25f);
    // Directions whose normalised sine rounds past 1 in single precision.
    for (int k = 1; k < 2000; k += 7) {
        const float f =
            RotateSelAngle(0.0f, CPoint(30 + k, 20 + 3 * k), CPoint(30 - 3 * k, 20 + k), c);
        EXPECT_FALSE(std::isnan(f)) << k;
    }
}

TEST(TransformRotate, CornersOfTheTurnedRectangle) {
    const CRect r(10, 10, 50, 30);
    EXPECT_EQ(RotatedSelCorners(r, CPoint(30, 20), CPoint(30, 20), 0.0f), RectCorners(r));
    // Moved without turning.
    const CQuad moved = RotatedSelCorners(r, CPoint(30, 20), CPoint(35, 18), 0.0f);
    EXPECT_EQ(moved[0], CPoint(15, 8));
    EXPECT_EQ(moved[2], CPoint(55, 28));
    // About a quarter turn clockwise: top-left goes to the top-right of the turned shape.
    // (Truncation toward zero may take a pixel off a coordinate that lands a hair short.)
    const CQuad q = RotatedSelCorners(r, CPoint(30, 20), CPoint(30, 20), 1.5707964f);
    const CPoint expected[4] = {{40, 0}, {40, 40}, {20, 40}, {20, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(q[k].x, expected[k].x, 1) << k;
        EXPECT_NEAR(q[k].y, expected[k].y, 1) << k;
    }
}

TEST(TransformCells, BilinearGridCoversTheQuadrilateral) {
    const CQuad unit = RectCorners(CRect(10, 20, 14, 22));
    // A 4 × 2 picture into its own rectangle: each cell is one pixel.
    EXPECT_EQ(QuadCell(unit, 4, 2, 0, 0),
              (CQuad{CPoint(10, 20), CPoint(11, 20), CPoint(11, 21), CPoint(10, 21)}));
    EXPECT_EQ(QuadCell(unit, 4, 2, 3, 1),
              (CQuad{CPoint(13, 21), CPoint(14, 21), CPoint(14, 22), CPoint(13, 22)}));
    // Shear by moving P1 right: the top edge stretches, the bottom row's lower edge stays.
    CQuad shear = unit;
    shear[1] = CPoint(22, 20);
    const CQuad top = QuadCell(shear, 4, 2, 3, 0);
    EXPECT_EQ(top[1], CPoint(22, 20));
    const CQuad bottom = QuadCell(shear, 4, 2, 3, 1);
    EXPECT_EQ(bottom[2], CPoint(14, 22));
    EXPECT_EQ(bottom[3], CPoint(13, 22));
}
