// The rotate and fit modes through the mouse handlers: the quadrilateral after a lift, the
// rotate drag's angle, the fit mode's corners, the outline-only drag and the render at release.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "view/SelectionFakes.h"
#include "tools/TransformGeometry.h"

namespace {

// Lifts (40, 40)-(80, 60), centre (60, 50), whose left quarter (columns 40 … 49) is black.
void LiftMarkedPicture(SelectionFixture& f, UINT nMode) {
    f.v().OnCommand(nMode);
    f.Block(0, CRect(40, 40, 50, 60), kBlack);
    f.Lift(40, 40, 80, 60);
}

}  // namespace

TEST(TransformTool, RightAfterALiftTheQuadrilateralIsTheRectangle) {
    for (UINT nMode : {ID_SEL_ROTATE, ID_SEL_SCALE_TO_FIT}) {
        SelectionFixture f;
        LiftMarkedPicture(f, nMode);
        EXPECT_EQ(f.v().m_ptCorner,
                  (CQuad{CPoint(40, 40), CPoint(80, 40), CPoint(80, 60), CPoint(40, 60)}));
        EXPECT_EQ(f.v().m_ptSourceCenter, CPoint(60, 50));
        EXPECT_EQ(f.v().m_ptSelCenter, CPoint(60, 50));
        EXPECT_EQ(f.v().m_fSelAngle, 0.0f);
        const CSelectionMarks marks = f.v().GetSelectionMarks();
        ASSERT_EQ(marks.lines.size(), 4u);
        EXPECT_EQ(marks.lines[0], std::make_pair(f.Win(40, 40), f.Win(80, 40)));
        EXPECT_EQ(marks.fills.size(), 4u);  // corner handles only
        // Committed without a drag, the picture goes back where it was; each cell is a polygon
        // outlined with the 1-pixel pen, so the last row's cells also paint the row below.
        f.v().OnCommand(ID_TOOL_PEN);
        EXPECT_EQ(f.CountBlack(0, CRect(40, 40, 50, 60)), 200);
        EXPECT_EQ(f.CountBlack(0, CRect(40, 60, 50, 61)), 10);
        EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 160, 120)), 210);
    }
}

TEST(TransformTool, QuarterTurnOfACornerTurnsThePictureClockwise) {
    SelectionFixture f;
    LiftMarkedPicture(f, ID_SEL_ROTATE);
    // P1 (80, 40) is (20, -10) from the centre; a quarter turn clockwise takes it to (10, 20).
    const int nMoves = 10;
    const double r = std::hypot(20.0, 10.0);
    const double a0 = std::atan2(-10.0, 20.0);
    f.Press(80, 40);
    EXPECT_EQ(f.v().m_nSelGrab, 4);
    f.wnd.presents.clear();
    for (int k = 1; k <= nMoves; ++k) {
        const double a = a0 + (std::numbers::pi / 2) * k / nMoves;
        f.Move(static_cast<int>(std::lround(60 + r * std::cos(a))),
               static_cast<int>(std::lround(50 + r * std::sin(a))));
    }
    // Only the outline moves during the drag.
    EXPECT_TRUE(f.wnd.presents.empty());
    EXPECT_FALSE(f.v().GetSelectionMarks().lines.empty());
    f.Release(70, 70);
    EXPECT_EQ(f.v().m_nSelGrab, 10);
    EXPECT_FALSE(f.wnd.presents.empty());
    // The angle swept by the rounded points, less 1.57 - pi/2 per move (the press's own move
    // sweeps nothing and counts too).
    const double swept = std::atan2(20.0, 10.0) - std::atan2(-10.0, 20.0);
    EXPECT_NEAR(f.v().m_fSelAngle, swept - (nMoves + 1) * (std::numbers::pi / 2 - 1.57), 2e-4);
    f.v().OnCommand(ID_TOOL_PEN);
    // (x, y) -> (110 - y, x - 10): the black left quarter becomes the top quarter.
    EXPECT_EQ(f.FramePixel(0, 60, 34), kBlack);
    EXPECT_EQ(f.FramePixel(0, 55, 36), kBlack);
    EXPECT_EQ(f.FramePixel(0, 60, 55), kWhite);
    EXPECT_EQ(f.FramePixel(0, 45, 50), kWhite);  // the hole, no longer covered
    EXPECT_EQ(f.CountBlack(0, CRect(0, 41, 160, 120)), 0);
}

TEST(TransformTool, DragTowardTheCentreStillTurns) {
    SelectionFixture f;
    LiftMarkedPicture(f, ID_SEL_ROTATE);
    f.Press(80, 40);
    f.Move(70, 45);
    f.Move(64, 48);
    f.Release(64, 48);
    EXPECT_NEAR(f.v().m_fSelAngle, 3 * (1.57 - std::numbers::pi / 2), 1e-6);
    EXPECT_LT(f.v().m_fSelAngle, 0.0f);
}

TEST(TransformTool, InsideDragMovesWithoutTurning) {
    SelectionFixture f;
    LiftMarkedPicture(f, ID_SEL_ROTATE);
    f.Drag(60, 50, 70, 53);
    EXPECT_EQ(f.v().m_fSelAngle, 0.0f);
    EXPECT_EQ(f.v().m_ptSelCenter, CPoint(70, 53));
    EXPECT_EQ(f.v().m_ptCorner[0], CPoint(50, 43));
    EXPECT_EQ(f.v().m_ptCorner[2], CPoint(90, 63));

    SelectionFixture g;
    LiftMarkedPicture(g, ID_SEL_SCALE_TO_FIT);
    g.Drag(60, 50, 70, 53);
    EXPECT_EQ(g.v().m_ptCorner,
              (CQuad{CPoint(50, 43), CPoint(90, 43), CPoint(90, 63), CPoint(50, 63)}));
}

TEST(TransformTool, FitModeShearByTheTopRightCorner) {
    SelectionFixture f;
    f.v().OnCommand(ID_SEL_SCALE_TO_FIT);
    f.Block(0, CRect(40, 40, 80, 60), kBlack);
    f.Lift(40, 40, 80, 60);
    f.Drag(80, 40, 100, 40);
    EXPECT_EQ(f.v().m_ptCorner,
              (CQuad{CPoint(40, 40), CPoint(100, 40), CPoint(80, 60), CPoint(40, 60)}));
    f.v().OnCommand(ID_TOOL_PEN);
    // The top row is stretched to x = 100; the bottom row stays where it was.
    EXPECT_EQ(f.FramePixel(0, 98, 40), kBlack);
    EXPECT_EQ(f.FramePixel(0, 40, 59), kBlack);
    EXPECT_EQ(f.FramePixel(0, 78, 59), kBlack);
    EXPECT_EQ(f.FramePixel(0, 85, 59), kWhite);
    EXPECT_EQ(f.FramePixel(0, 39, 59), kWhite);
    EXPECT_EQ(f.CountBlack(0, CRect(0, 61, 160, 120)), 0);
}

TEST(TransformTool, APressOnAnEdgeCountsAsOutside) {
    SelectionFixture f;
    LiftMarkedPicture(f, ID_SEL_ROTATE);
    f.Press(60, 40);  // on the top edge, far from the corners
    EXPECT_EQ(f.v().m_nTool, TOOL_SELECTION);
    f.Release(60, 40);
    EXPECT_EQ(f.CountBlack(0, CRect(40, 40, 50, 60)), 200);  // committed back in place
}

TEST(TransformTool, LiftShowsTheHoleUntilTheFirstRender) {
    SelectionFixture f;
    LiftMarkedPicture(f, ID_SEL_ROTATE);
    f.v().ComposeImage();
    EXPECT_EQ(f.WorkPixel(45, 50), kWhite);
    f.Drag(60, 50, 60, 50);  // an inside click that moves nothing renders the picture
    EXPECT_EQ(f.WorkPixel(45, 50), kBlack);
}
